#include "platform/graphics/TextLayout.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/internal/CanvasAccess.h"
#include "platform/graphics/internal/PangoSupport.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::graphics {

namespace {

// Shrinking is a search over the font scale; this many halvings place it within 0.1 %.
constexpr int kShrinkSteps = 10;
constexpr double kFitTolerance = 0.01;

bool wraps(LineBreakMode mode) {
    return mode == LineBreakMode::wordWrap || mode == LineBreakMode::charWrap;
}

PangoEllipsizeMode ellipsis(LineBreakMode mode) {
    switch (mode) {
    case LineBreakMode::truncateHead:
        return PANGO_ELLIPSIZE_START;
    case LineBreakMode::truncateMiddle:
        return PANGO_ELLIPSIZE_MIDDLE;
    case LineBreakMode::truncateTail:
        return PANGO_ELLIPSIZE_END;
    default:
        return PANGO_ELLIPSIZE_NONE;
    }
}

void applyParagraphStyle(PangoLayout* layout, const TextStyle& style, std::optional<double> width) {
    switch (style.alignment) {
    case TextAlignment::left:
        pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
        break;
    case TextAlignment::center:
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        break;
    case TextAlignment::right:
        pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
        break;
    case TextAlignment::justified:
        pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
        pango_layout_set_justify(layout, TRUE);
        break;
    }
    pango_layout_set_width(layout, width ? pango::toPangoUnits(*width) : -1);
}

// A line never holds more characters than its width over a tenth of the font's size; without a
// width, than the widest screen over that.
constexpr double kNarrowestCharacter = 0.1;
constexpr double kWidestUnwrappedLine = 8192;
constexpr std::size_t kFewestCharactersPerLine = 1024;
constexpr std::size_t kLongestCharacterBytes = 4;

// The lines a height leaves room for in the font: a sliver of a line more than the height holds
// still shows that line, as the platform's rounding of line boxes does.
int linesWithin(double height, const Font& font) {
    const double lines = height / font.lineHeight() + 0.05;
    // Far more lines than any text of a screen could take.
    constexpr double kMostLines = 1e6;
    return lines >= 1 ? static_cast<int>(std::floor(std::min(lines, kMostLines))) : 1;
}

// The lines the style allows in the font, 0 for as many as the text needs.
int allowedLines(const TextStyle& style, const Font& font) {
    if (!style.maximumHeight) {
        return style.numberOfLines;
    }
    const int room = linesWithin(*style.maximumHeight, font);
    return style.numberOfLines > 0 ? std::min(style.numberOfLines, room) : room;
}

// The end of a UTF-8 character at or before `at`.
std::size_t characterBoundary(std::string_view text, std::size_t at) {
    while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
        --at;
    }
    return at;
}

// The part of a long text that the allowed lines can show, or nothing when all of it may be: the
// start, and for truncation at the head or in the middle the end as well, so that setting a
// huge text costs what its lines hold. Unlimited lines keep everything.
std::optional<std::string> textTheLinesCanShow(std::string_view text, const TextStyle& style,
                                               std::optional<double> width) {
    const double smallestSize =
        style.font.pointSize() *
        (style.adjustsFontSizeToFitWidth && style.minimumScaleFactor > 0 ? style.minimumScaleFactor : 1.0);
    const int lines = allowedLines(style, style.font.withSize(smallestSize));
    if (lines <= 0) {
        return std::nullopt;
    }
    // A width narrower than nothing (a field narrower than its insets) holds nothing per line.
    const double lineWidth = std::max(0.0, width.value_or(kWidestUnwrappedLine));
    const double characters = smallestSize > 0 ? lineWidth / (smallestSize * kNarrowestCharacter) : 0;
    const std::size_t perLine =
        kLongestCharacterBytes *
        std::max(kFewestCharactersPerLine, static_cast<std::size_t>(std::min(characters, 1e6)));
    const std::size_t budget = perLine * static_cast<std::size_t>(lines);
    if (text.size() <= budget) {
        return std::nullopt;
    }
    const std::size_t endKept = style.lineBreakMode == LineBreakMode::truncateHead     ? perLine
                                : style.lineBreakMode == LineBreakMode::truncateMiddle ? perLine / 2
                                                                                       : 0;
    const std::size_t startEnd = characterBoundary(text, budget - endKept);
    std::string shown(text.substr(0, startEnd));
    if (endKept > 0) {
        const std::size_t endStart = characterBoundary(text, text.size() - endKept);
        shown += text.substr(endStart);
    }
    return shown;
}

struct PlacedLine {
    PangoLayoutLine* line; // owned by the layout it came from
    double x;
    double baseline;
    double width;
};

} // namespace

struct TextLayout::Impl {
    pango::Layout body;
    // The last line shown when text was left out after it, laid out on its own.
    pango::Layout lastLine;
    std::vector<PlacedLine> lines;
    std::optional<double> width;
    Size size;
    bool truncated = false;
    // Part of a huge text was never set; it counts as truncated.
    bool textLeftOut = false;
    double fontScale = 1;

    void build(std::string_view text, const TextStyle& style, const Font& font);
    bool fits() const;
};

void TextLayout::Impl::build(std::string_view text, const TextStyle& style, const Font& font) {
    lines.clear();
    lastLine.reset();
    truncated = false;
    body = pango::makeLayout(text, font);
    applyParagraphStyle(body.get(), style, width);
    // A word longer than the width breaks between characters rather than running past it.
    pango_layout_set_wrap(body.get(), style.lineBreakMode == LineBreakMode::charWrap ? PANGO_WRAP_CHAR
                                                                                     : PANGO_WRAP_WORD_CHAR);

    // Nothing to set takes no lines, where pango would give one empty line.
    const int available = text.empty() ? 0 : pango_layout_get_line_count(body.get());
    const int limit = allowedLines(style, font);
    const int allowed = limit > 0 ? std::min(limit, available) : available;
    truncated = allowed < available;
    // Lines of the wrapped layout shown as they are; a truncated or clipped last line comes
    // from the rest of the text set on one line.
    const int keptLines = truncated && !wraps(style.lineBreakMode) ? allowed - 1 : allowed;

    PangoLayoutIter* iter = pango_layout_get_iter(body.get());
    double bottom = 0;
    for (int index = 0; index < allowed; ++index) {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        const double lineTop = pango::fromPangoUnits(logical.y);
        bottom = pango::fromPangoUnits(logical.y + logical.height);
        if (index < keptLines) {
            lines.push_back({pango_layout_iter_get_line_readonly(iter), pango::fromPangoUnits(logical.x),
                             pango::fromPangoUnits(pango_layout_iter_get_baseline(iter)),
                             pango::fromPangoUnits(logical.width)});
        } else {
            const int start = pango_layout_iter_get_line_readonly(iter)->start_index;
            const char* bodyText = pango_layout_get_text(body.get());
            std::string rest(bodyText + start);
            std::replace_if(
                rest.begin(), rest.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
            lastLine = pango::makeLayout(rest, font);
            const bool ellipsized = ellipsis(style.lineBreakMode) != PANGO_ELLIPSIZE_NONE;
            applyParagraphStyle(lastLine.get(), style, ellipsized ? width : std::nullopt);
            pango_layout_set_ellipsize(lastLine.get(), ellipsis(style.lineBreakMode));
            pango_layout_set_single_paragraph_mode(lastLine.get(), TRUE);
            PangoRectangle lastLogical;
            pango_layout_get_extents(lastLine.get(), nullptr, &lastLogical);
            lines.push_back({pango_layout_get_line_readonly(lastLine.get(), 0),
                             pango::fromPangoUnits(lastLogical.x),
                             lineTop + pango::fromPangoUnits(pango_layout_get_baseline(lastLine.get())),
                             pango::fromPangoUnits(lastLogical.width)});
        }
        pango_layout_iter_next_line(iter);
    }
    pango_layout_iter_free(iter);

    double widest = 0;
    for (const PlacedLine& line : lines) {
        widest = std::max(widest, line.width);
    }
    size = {width ? std::min(widest, *width) : widest, bottom};
}

bool TextLayout::Impl::fits() const {
    if (truncated || textLeftOut) {
        return false;
    }
    // A word longer than the width, or a single unwrapped line, may still run past it.
    PangoRectangle logical;
    pango_layout_get_extents(body.get(), nullptr, &logical);
    return !width || pango::fromPangoUnits(logical.width) <= *width + kFitTolerance;
}

namespace {

// Everything a layout is made from.
struct LayoutKey {
    std::string text;
    TextStyle style;
    std::optional<double> width;
    // `text` is the part of a longer one that its lines can show.
    bool leftOut = false;

    friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
};

struct LayoutKeyHash {
    std::size_t operator()(const LayoutKey& key) const {
        std::size_t hash = std::hash<std::string>()(key.text);
        const auto mix = [&hash](std::size_t value) {
            hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
        };
        mix(std::hash<std::string>()(key.style.font.familyName()));
        mix(std::hash<double>()(key.style.font.pointSize()));
        mix(std::hash<double>()(key.width.value_or(-1)));
        mix(static_cast<std::size_t>(key.style.numberOfLines));
        mix(std::hash<double>()(key.style.maximumHeight.value_or(-1)));
        mix(static_cast<std::size_t>(key.style.alignment) << 8 |
            static_cast<std::size_t>(key.style.lineBreakMode));
        return hash;
    }
};

// More than the texts of several screens; when full it starts over, which costs one frame of
// setting every text anew.
constexpr std::size_t kKeptLayouts = 512;

} // namespace

TextLayout::TextLayout(std::string_view wholeText, const TextStyle& style, std::optional<double> width) {
    thread_local std::unordered_map<LayoutKey, std::shared_ptr<const Impl>, LayoutKeyHash> kept;
    const std::optional<std::string> shown = textTheLinesCanShow(wholeText, style, width);
    const std::string_view text = shown ? std::string_view(*shown) : wholeText;
    LayoutKey key{std::string(text), style,
                  width ? std::optional<double>(std::max(0.0, *width)) : std::nullopt, shown.has_value()};
    if (const auto found = kept.find(key); found != kept.end()) {
        impl_ = found->second;
        return;
    }
    auto impl = std::make_shared<Impl>();
    impl->width = key.width;
    impl->textLeftOut = key.leftOut;
    impl->build(text, style, style.font);
    const double floor = style.minimumScaleFactor;
    if (style.adjustsFontSizeToFitWidth && floor > 0 && floor < 1 && !impl->fits()) {
        // The largest scale at which the text fits, or the floor when none does.
        double low = floor;
        double high = 1;
        for (int step = 0; step < kShrinkSteps; ++step) {
            const double middle = (low + high) / 2;
            impl->build(text, style, style.font.withSize(style.font.pointSize() * middle));
            (impl->fits() ? low : high) = middle;
        }
        impl->build(text, style, style.font.withSize(style.font.pointSize() * low));
        impl->fontScale = low;
    }
    if (kept.size() >= kKeptLayouts) {
        kept.clear();
    }
    impl_ = impl;
    kept.emplace(std::move(key), std::move(impl));
}

TextLayout::TextLayout(TextLayout&&) noexcept = default;
TextLayout& TextLayout::operator=(TextLayout&&) noexcept = default;
TextLayout::~TextLayout() = default;

Size TextLayout::size() const {
    return impl_->size;
}
int TextLayout::lineCount() const {
    return static_cast<int>(impl_->lines.size());
}
bool TextLayout::isTruncated() const {
    return impl_->truncated || impl_->textLeftOut;
}
double TextLayout::fontScale() const {
    return impl_->fontScale;
}

void TextLayout::draw(Canvas& canvas, Point origin, const Color& color) const {
    cairo_t* context = CanvasAccess::context(canvas);
    cairo_save(context);
    if (impl_->width) {
        CanvasAccess::addPath(context, Path::rect({origin.x, origin.y, *impl_->width, impl_->size.height}));
        cairo_clip(context);
    }
    cairo_set_source_rgba(context, color.red, color.green, color.blue,
                          color.alpha * CanvasAccess::alpha(canvas));
    for (const PlacedLine& line : impl_->lines) {
        // A line starting beyond what cairo reaches would be drawn somewhere else; it lies far
        // off any picture.
        const Point start{origin.x + line.x, origin.y + line.baseline};
        if (!CanvasAccess::isWithinReach(context, start)) {
            continue;
        }
        cairo_move_to(context, start.x, start.y);
        pango_cairo_show_layout_line(context, line.line);
    }
    cairo_restore(context);
}

} // namespace platform::graphics
