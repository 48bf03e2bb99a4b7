#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::web {

// The HTML parser checks the open elements at every tag, which makes deeply nested markup
// quadratic: a page of 20,000 nested elements would take seconds. The markup with every start
// tag left out that would open an element deeper than `maximumDepth`, as browsers stop nesting
// at a depth of their own; the text stays. The depth is reckoned as a browser would for the
// common cases (void elements, end tags, list items and paragraphs that close the one before),
// erring on the deep side.
std::string withNestingBounded(std::string_view html, std::size_t maximumDepth);

} // namespace platform::web
