#include "platform/web/HtmlText.h"

#include "platform/core/Ascii.h"
#include "platform/web/internal/NestingBound.h"

#include <algorithm>
#include <array>
#include <gumbo.h>
#include <memory>
#include <optional>
#include <vector>

namespace platform::web {

namespace {

// Deeper than any page a person reads, shallow enough that parsing stays linear.
constexpr std::size_t maximumNesting = 512;

// Elements whose content is never shown.
constexpr auto hiddenElements = std::to_array<std::string_view>({"script", "style", "template", "title"});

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

template <std::size_t N> bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    return std::ranges::find(names, name) != names.end();
}

// Text with runs of blanks collapsed to one and no blank at the start or end of a line,
// cut at a size (never inside a UTF-8 sequence).
class CollapsedText {
public:
    explicit CollapsedText(std::size_t limit) : limit_(limit) {}

    bool isFull() const { return full_; }

    void appendText(std::string_view text) {
        for (const char c : text) {
            if (full_) {
                return;
            }
            append(c);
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

struct OutputDeleter {
    void operator()(GumboOutput* output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

// The element's name in lower case; the parser knows most names, others are read from the tag.
std::string elementName(const GumboElement& element) {
    if (element.tag != GUMBO_TAG_UNKNOWN) {
        return gumbo_normalized_tagname(element.tag);
    }
    GumboStringPiece tag = element.original_tag;
    gumbo_tag_from_original_text(&tag);
    const std::string_view name(tag.data, tag.length);
    return asciiLowercased(name.substr(0, std::min(name.find_first_of(" \t\n\r\f/>"), name.size())));
}

std::string_view textOf(const GumboNode& node) {
    return node.v.text.text != nullptr ? std::string_view(node.v.text.text) : std::string_view();
}

// Walks the parsed document in order without recursion, however deep it is.
class PageTextReader {
public:
    PageText read(const GumboNode& document) && {
        struct Visit {
            const GumboNode* node;
            bool leaving;
        };
        std::vector<Visit> pending{{&document, false}};
        while (!pending.empty() && !(body_.isFull() && title_)) {
            const Visit visit = pending.back();
            pending.pop_back();
            const GumboNode& node = *visit.node;
            if (node.type == GUMBO_NODE_TEXT || node.type == GUMBO_NODE_WHITESPACE ||
                node.type == GUMBO_NODE_CDATA) {
                body_.appendText(textOf(node));
                continue;
            }
            if (node.type != GUMBO_NODE_ELEMENT && node.type != GUMBO_NODE_DOCUMENT) {
                continue;
            }
            const GumboVector& children =
                node.type == GUMBO_NODE_DOCUMENT ? node.v.document.children : node.v.element.children;
            if (node.type == GUMBO_NODE_ELEMENT) {
                const std::string name = elementName(node.v.element);
                if (!visit.leaving && name == "title" && !title_) {
                    title_ = titleOf(children);
                }
                if (isOneOf(name, hiddenElements)) {
                    continue;
                }
                separate(name, visit.leaving);
                if (visit.leaving) {
                    continue;
                }
                pending.push_back({&node, true});
            }
            for (unsigned int index = children.length; index > 0; --index) {
                pending.push_back({static_cast<const GumboNode*>(children.data[index - 1]), false});
            }
        }
        return {title_.value_or(std::string{}), std::move(body_).take()};
    }

private:
    static std::string titleOf(const GumboVector& children) {
        CollapsedText title(maximumTitleBytes);
        for (unsigned int index = 0; index < children.length; ++index) {
            const auto& child = *static_cast<const GumboNode*>(children.data[index]);
            if (child.type == GUMBO_NODE_TEXT || child.type == GUMBO_NODE_WHITESPACE) {
                title.appendText(textOf(child));
            }
        }
        return std::move(title).take();
    }

    // What the start and the end of an element put between the texts around it.
    void separate(std::string_view name, bool leaving) {
        if (name == "br") {
            if (!leaving) {
                body_.breakLine();
            }
        } else if (isOneOf(name, blockElements)) {
            body_.breakBlock();
        } else if (isOneOf(name, cellElements)) {
            body_.separateWords();
        }
    }

    std::optional<std::string> title_;
    CollapsedText body_{maximumBodyBytes};
};

} // namespace

PageText pageTextOfHtml(std::string_view html) {
    const std::string markup = withNestingBounded(html.substr(0, maximumHtmlBytes), maximumNesting);
    const std::unique_ptr<GumboOutput, OutputDeleter> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, markup.data(), markup.size()));
    if (!output) {
        return {};
    }
    return PageTextReader().read(*output->document);
}

} // namespace platform::web
