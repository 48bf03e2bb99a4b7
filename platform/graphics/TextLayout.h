#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"

#include <memory>
#include <optional>
#include <string_view>

namespace platform::graphics {

class Canvas;

enum class TextAlignment { left, center, right, justified };

// What happens to text that does not fit: wrapping modes break lines (at words or anywhere),
// the others keep a paragraph on one line; truncation shows an ellipsis where text is left out.
enum class LineBreakMode { wordWrap, charWrap, clip, truncateHead, truncateTail, truncateMiddle };

// How text is set, as a label sets it.
struct TextStyle {
    Font font = Font::systemFont(17);
    TextAlignment alignment = TextAlignment::left;
    LineBreakMode lineBreakMode = LineBreakMode::truncateTail;
    // 0: as many as the text needs.
    int numberOfLines = 1;
    // With adjustsFontSizeToFitWidth the font shrinks, down to this fraction of its size, until
    // the text fits the width and the number of lines untruncated; 0 means it never shrinks.
    bool adjustsFontSizeToFitWidth = false;
    double minimumScaleFactor = 0;
    // The height the lines shown must fit, when limited: as many lines as the font in use
    // leaves room for (a sliver of a line more still shows it), at least one, and within
    // numberOfLines. A shrinking text shrinks until it fits this height too.
    std::optional<double> maximumHeight = std::nullopt;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// Text laid out in points, ready to measure and draw. Lines break within the width when one is
// given; without a width each paragraph is one line. When the text needs more lines than the
// style allows, the last line shown ends with the rest of the text truncated (an ellipsis) or
// cut, by the line break mode. Uses this thread's pango context: make and draw a layout on one
// thread (the UI uses only the main thread). Each thread keeps the layouts it made lately, so
// the same text set the same way again (a label drawn in every frame) is not set anew.
class TextLayout {
public:
    TextLayout(std::string_view text, const TextStyle& style, std::optional<double> width = std::nullopt);
    TextLayout(TextLayout&&) noexcept;
    TextLayout& operator=(TextLayout&&) noexcept;
    ~TextLayout();

    // The box the shown lines take: the widest line's width and all their heights.
    Size size() const;
    int lineCount() const;
    bool isTruncated() const;
    // The font size used over the style's, below 1 when the text was shrunk to fit.
    double fontScale() const;

    // Lines from the top left at origin, aligned within the width (or the widest line), in the
    // colour times the canvas's alpha. Text beyond the width is clipped.
    void draw(Canvas& canvas, Point origin, const Color& color) const;

private:
    struct Impl;
    // Shared with equal layouts made on this thread: a layout never changes once made.
    std::shared_ptr<const Impl> impl_;
};

} // namespace platform::graphics
