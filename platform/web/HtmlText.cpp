#include "platform/web/HtmlText.h"

#include "platform/web/HtmlEntities.h"

#include <algorithm>
#include <array>
#include <optional>

namespace platform::web {

namespace {

// Elements whose content is never shown: read to their end tag and dropped.
constexpr auto hiddenRawTextElements = std::to_array<std::string_view>({"script", "style", "template"});

// Elements that begin and end a line of their own.
constexpr auto blockElements = std::to_array<std::string_view>({
    "address", "article", "aside", "blockquote", "body",     "caption",    "center", "dd",      "details",
    "dialog",  "div",     "dl",    "dt",         "fieldset", "figcaption", "figure", "footer",  "form",
    "h1",      "h2",      "h3",    "h4",         "h5",       "h6",         "header", "hr",      "html",
    "legend",  "li",      "main",  "nav",        "ol",       "p",          "pre",    "section", "summary",
    "table",   "tbody",   "tfoot", "thead",      "tr",       "ul",         "menu",
});

// Table cells stand side by side, a blank apart.
constexpr auto cellElements = std::to_array<std::string_view>({"td", "th"});

bool isHtmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

template <std::size_t N> bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    return std::any_of(names.begin(), names.end(),
                       [name](std::string_view candidate) { return equalsIgnoringCase(name, candidate); });
}

// Text with runs of blanks collapsed to one and no blank at the start or end of a line,
// cut at a size (never inside a UTF-8 sequence).
class CollapsedText {
public:
    explicit CollapsedText(std::size_t limit) : limit_(limit) {}

    bool isFull() const { return full_; }

    // Decodes the character references in `text` as it appends it.
    void appendMarkupText(std::string_view text) {
        std::size_t position = 0;
        while (position < text.size() && !full_) {
            if (text[position] == '&') {
                if (const auto reference = decodeCharacterReference(text.substr(position))) {
                    for (const char c : reference->text) {
                        append(c);
                    }
                    position += reference->length;
                    continue;
                }
            }
            append(text[position]);
            ++position;
        }
    }

    void separateWords() { pendingSpace_ = true; }

    void breakLine() {
        pendingSpace_ = false;
        put('\n');
    }

    void breakBlock() {
        pendingSpace_ = false;
        if (!text_.empty() && text_.back() != '\n') {
            put('\n');
        }
    }

    std::string take() && {
        while (!text_.empty() && (text_.back() == '\n' || text_.back() == ' ')) {
            text_.pop_back();
        }
        return std::move(text_);
    }

private:
    void append(char c) {
        if (c == '\0') {
            return;
        }
        if (isHtmlSpace(c)) {
            pendingSpace_ = true;
            return;
        }
        if (pendingSpace_ && !text_.empty() && text_.back() != '\n') {
            put(' ');
        }
        pendingSpace_ = false;
        put(c);
    }

    void put(char c) {
        if (full_) {
            return;
        }
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) == 0x80 && continuationBytesDue_ > 0) {
            --continuationBytesDue_;
            text_ += c;
            return;
        }
        // A sequence is taken whole or not at all, so that the text never ends inside one.
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        if (text_.size() + length > limit_) {
            full_ = true;
            return;
        }
        continuationBytesDue_ = length - 1;
        text_ += c;
    }

    std::string text_;
    std::size_t limit_;
    std::size_t continuationBytesDue_ = 0;
    bool pendingSpace_ = false;
    bool full_ = false;
};

struct Tag {
    std::string_view name;
    bool closing = false;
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
    if (cursor >= html.size() || !isAsciiLetter(html[cursor])) {
        return std::nullopt;
    }
    const std::size_t nameStart = cursor;
    while (cursor < html.size() && !isHtmlSpace(html[cursor]) && html[cursor] != '/' && html[cursor] != '>') {
        ++cursor;
    }
    tag.name = html.substr(nameStart, cursor - nameStart);
    // Attribute values in quotes may hold a ">".
    while (cursor < html.size() && html[cursor] != '>') {
        if (html[cursor] == '"' || html[cursor] == '\'') {
            const std::size_t closingQuote = html.find(html[cursor], cursor + 1);
            cursor = closingQuote == std::string_view::npos ? html.size() : closingQuote + 1;
        } else {
            ++cursor;
        }
    }
    tag.end = std::min(cursor + 1, html.size());
    return tag;
}

struct RawText {
    std::string_view content;
    // Just past the end tag, or the end of the input when there is none.
    std::size_t end = 0;
};

// The content of an element whose text is not markup, from `start` to its end tag.
RawText rawTextFrom(std::string_view html, std::size_t start, std::string_view name) {
    for (std::size_t candidate = html.find("</", start); candidate != std::string_view::npos;
         candidate = html.find("</", candidate + 2)) {
        const std::size_t afterName = candidate + 2 + name.size();
        const bool namesElement = equalsIgnoringCase(html.substr(candidate + 2, name.size()), name) &&
                                  (afterName >= html.size() || isHtmlSpace(html[afterName]) ||
                                   html[afterName] == '/' || html[afterName] == '>');
        if (namesElement) {
            const std::size_t close = html.find('>', afterName);
            return {html.substr(start, candidate - start),
                    close == std::string_view::npos ? html.size() : close + 1};
        }
    }
    return {html.substr(start), html.size()};
}

// Reads the markup once, front to back.
class PageTextReader {
public:
    explicit PageTextReader(std::string_view html) : html_(html) {}

    PageText read() && {
        std::size_t position = 0;
        while (position < html_.size() && !(body_.isFull() && title_)) {
            const std::size_t markup = std::min(html_.find('<', position), html_.size());
            if (!body_.isFull()) {
                body_.appendMarkupText(html_.substr(position, markup - position));
            }
            position = markup < html_.size() ? readMarkup(markup) : markup;
        }
        return {title_.value_or(std::string{}), std::move(body_).take()};
    }

private:
    // Past the markup at `position` (a "<"); a "<" that begins no markup is text.
    std::size_t readMarkup(std::size_t position) {
        const std::string_view rest = html_.substr(position);
        if (rest.starts_with("<!--")) {
            const std::size_t close = html_.find("-->", position + 4);
            return close == std::string_view::npos ? html_.size() : close + 3;
        }
        if (rest.starts_with("<!") || rest.starts_with("<?")) {
            const std::size_t close = html_.find('>', position);
            return close == std::string_view::npos ? html_.size() : close + 1;
        }
        const auto tag = tagAt(html_, position);
        if (!tag) {
            body_.appendMarkupText("<");
            return position + 1;
        }
        if (!tag->closing && equalsIgnoringCase(tag->name, "title")) {
            const RawText raw = rawTextFrom(html_, tag->end, "title");
            if (!title_) {
                CollapsedText title(maximumTitleBytes);
                title.appendMarkupText(raw.content);
                title_ = std::move(title).take();
            }
            return raw.end;
        }
        if (!tag->closing && isOneOf(tag->name, hiddenRawTextElements)) {
            return rawTextFrom(html_, tag->end, tag->name).end;
        }
        if (equalsIgnoringCase(tag->name, "br")) {
            body_.breakLine();
        } else if (isOneOf(tag->name, blockElements)) {
            body_.breakBlock();
        } else if (isOneOf(tag->name, cellElements)) {
            body_.separateWords();
        }
        return tag->end;
    }

    std::string_view html_;
    std::optional<std::string> title_;
    CollapsedText body_{maximumBodyBytes};
};

} // namespace

PageText pageTextOfHtml(std::string_view html) {
    return PageTextReader(html).read();
}

} // namespace platform::web
