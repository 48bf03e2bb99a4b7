#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::web {

// What a page shows when it is read as text.
struct PageText {
    // The first title element's text, blanks collapsed.
    std::string title;
    // The visible text: tags, comments, scripts and styles left out, character references
    // decoded, blanks collapsed as a browser collapses them, one line per block.
    std::string body;
};

// Pages come from anywhere, so reading one never fails and never runs away: the markup is read
// as a browser's HTML parser reads it, up to this size, unfinished constructs end at the end of
// the input, and text beyond the other sizes is left out.
inline constexpr std::size_t maximumHtmlBytes = 2 * 1024 * 1024;
inline constexpr std::size_t maximumTitleBytes = 4 * 1024;
inline constexpr std::size_t maximumBodyBytes = 32 * 1024;

PageText pageTextOfHtml(std::string_view html);

} // namespace platform::web
