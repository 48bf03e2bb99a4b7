#include "platform/web/internal/NestingBound.h"

#include "platform/core/Ascii.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace platform::web {

namespace {

constexpr auto voidElements = std::to_array<std::string_view>({
    "area",
    "base",
    "br",
    "col",
    "embed",
    "hr",
    "img",
    "input",
    "keygen",
    "link",
    "meta",
    "param",
    "source",
    "track",
    "wbr",
});

// Elements whose content is text up to their end tag, never markup.
constexpr auto rawTextElements = std::to_array<std::string_view>({
    "script",
    "style",
    "textarea",
    "title",
    "xmp",
    "iframe",
    "noembed",
    "noframes",
    "template",
});

// Elements that a start tag of the same kind closes (a list item the one before it).
constexpr auto selfClosingSiblings = std::to_array<std::string_view>({
    "li",
    "dt",
    "dd",
    "p",
    "option",
    "optgroup",
    "tr",
    "td",
    "th",
    "rb",
    "rt",
    "rp",
});

template <std::size_t N> bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    return std::ranges::find(names, name) != names.end();
}

bool isHtmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

struct Tag {
    std::string name;
    bool closing = false;
    bool selfClosing = false;
    // Just past the tag's ">", or the end of the input for a tag left open.
    std::size_t end = 0;
};

// The start or end tag at `position` (a "<"), if that is one.
std::optional<Tag> tagAt(std::string_view html, std::size_t position) {
    Tag tag;
    std::size_t cursor = position + 1;
    if (cursor < html.size() && html[cursor] == '/') {
        tag.closing = true;
        ++cursor;
    }
    if (cursor >= html.size() || !isAsciiAlpha(html[cursor])) {
        return std::nullopt;
    }
    const std::size_t nameStart = cursor;
    while (cursor < html.size() && !isHtmlSpace(html[cursor]) && html[cursor] != '/' && html[cursor] != '>') {
        ++cursor;
    }
    tag.name = asciiLowercased(html.substr(nameStart, cursor - nameStart));
    // Attribute values in quotes may hold a ">".
    while (cursor < html.size() && html[cursor] != '>') {
        if (html[cursor] == '"' || html[cursor] == '\'') {
            const std::size_t closingQuote = html.find(html[cursor], cursor + 1);
            cursor = closingQuote == std::string_view::npos ? html.size() : closingQuote + 1;
        } else {
            ++cursor;
        }
    }
    tag.selfClosing = cursor < html.size() && html[cursor - 1] == '/';
    tag.end = std::min(cursor + 1, html.size());
    return tag;
}

// Just past the end tag of the raw text element `name` whose content begins at `start`, or the
// end of the input.
std::size_t rawTextEnd(std::string_view html, std::size_t start, std::string_view name) {
    for (std::size_t candidate = html.find("</", start); candidate != std::string_view::npos;
         candidate = html.find("</", candidate + 2)) {
        const std::size_t afterName = candidate + 2 + name.size();
        if (equalsIgnoringAsciiCase(html.substr(candidate + 2, name.size()), name) &&
            (afterName >= html.size() || isHtmlSpace(html[afterName]) || html[afterName] == '/' ||
             html[afterName] == '>')) {
            const std::size_t close = html.find('>', afterName);
            return close == std::string_view::npos ? html.size() : close + 1;
        }
    }
    return html.size();
}

// Just past the comment, declaration or processing instruction at `position`, if one is there.
std::optional<std::size_t> nonElementMarkupEnd(std::string_view html, std::size_t position) {
    const std::string_view rest = html.substr(position);
    if (rest.starts_with("<!--")) {
        const std::size_t close = html.find("-->", position + 4);
        return close == std::string_view::npos ? html.size() : close + 3;
    }
    if (rest.starts_with("<!") || rest.starts_with("<?")) {
        const std::size_t close = html.find('>', position);
        return close == std::string_view::npos ? html.size() : close + 1;
    }
    return std::nullopt;
}

class OpenElements {
public:
    void close(std::string_view name) {
        const auto found = std::find(open_.rbegin(), open_.rend(), name);
        if (found != open_.rend()) {
            open_.erase(std::prev(found.base()), open_.end());
        }
    }

    // False when the element would be deeper than `maximumDepth`.
    bool open(const std::string& name, std::size_t maximumDepth) {
        if (!open_.empty() && open_.back() == name && isOneOf(name, selfClosingSiblings)) {
            open_.pop_back();
        }
        if (open_.size() >= maximumDepth) {
            return false;
        }
        open_.push_back(name);
        return true;
    }

private:
    std::vector<std::string> open_;
};

} // namespace

std::string withNestingBounded(std::string_view html, std::size_t maximumDepth) {
    std::string bounded;
    bounded.reserve(html.size());
    OpenElements elements;
    std::size_t copiedUpTo = 0;
    std::size_t position = html.find('<');
    while (position < html.size()) {
        std::size_t next = position + 1;
        if (const auto end = nonElementMarkupEnd(html, position)) {
            next = *end;
        } else if (auto tag = tagAt(html, position)) {
            next = tag->end;
            if (tag->closing) {
                elements.close(tag->name);
            } else if (isOneOf(tag->name, rawTextElements)) {
                next = rawTextEnd(html, tag->end, tag->name);
            } else if (!tag->selfClosing && !isOneOf(tag->name, voidElements) &&
                       !elements.open(tag->name, maximumDepth)) {
                bounded.append(html.substr(copiedUpTo, position - copiedUpTo));
                copiedUpTo = tag->end;
            }
        }
        position = std::min(html.find('<', next), html.size());
    }
    bounded.append(html.substr(copiedUpTo));
    return bounded;
}

} // namespace platform::web
