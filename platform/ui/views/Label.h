#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/views/DisplayChanges.h"
#include "platform/ui/views/View.h"

#include <optional>
#include <string>

namespace platform::ui {

using TextAlignment = graphics::TextAlignment;
using LineBreakMode = graphics::LineBreakMode;

// Read-only text: one line by default, more when numberOfLines allows (0: as many as the text
// needs), centred vertically in the bounds; lines that do not fit the height are left out, the
// last one shown truncated. A label that shrinks to fit draws with a smaller font, no lower than
// minimumScaleFactor of its size, until the text fits its width, and with more than one line
// its height, untruncated.
class Label : public View {
public:
    static constexpr double defaultFontSize = 17;

    Label();
    explicit Label(const graphics::Rect& frame);

    const std::string& text() const { return text_; }
    void setText(std::string text) {
        text_ = std::move(text);
        noteDisplayChange();
    }
    const graphics::Font& font() const { return font_; }
    void setFont(graphics::Font font) {
        font_ = std::move(font);
        noteDisplayChange();
    }
    const graphics::Color& textColor() const { return textColor_; }
    void setTextColor(const graphics::Color& color) {
        textColor_ = color;
        noteDisplayChange();
    }
    // Used instead of the text colour while highlighted, when set.
    const std::optional<graphics::Color>& highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(std::optional<graphics::Color> color) {
        highlightedTextColor_ = color;
        noteDisplayChange();
    }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) {
        highlighted_ = highlighted;
        noteDisplayChange();
    }
    bool isEnabled() const { return enabled_; }
    // A disabled label draws its text dimmed.
    void setEnabled(bool enabled) {
        enabled_ = enabled;
        noteDisplayChange();
    }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) {
        alignment_ = alignment;
        noteDisplayChange();
    }
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines) {
        numberOfLines_ = lines < 0 ? 0 : lines;
        noteDisplayChange();
    }
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode) {
        lineBreakMode_ = mode;
        noteDisplayChange();
    }
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool adjusts) {
        adjustsFontSize_ = adjusts;
        noteDisplayChange();
    }
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double factor);

    // The font the text is drawn with in the current bounds: the font, or a smaller one when
    // the label shrinks to fit.
    graphics::Font fittedFont() const;
    // The text laid out as it is drawn in the current bounds.
    graphics::TextLayout layoutInBounds() const;
    // The box the drawn lines take in the label's coordinates: centred vertically, placed
    // across by the alignment.
    graphics::Rect textRect() const;

    // Fits the text within the given width (and height, when not 0) and line limit.
    graphics::Size sizeThatFits(graphics::Size size) const override;
    void draw(graphics::Canvas& canvas) const override;

private:
    graphics::Rect placedText(const graphics::TextLayout& layout) const;
    // Set within the height, when given.
    graphics::TextStyle style(std::optional<double> height) const;

    std::string text_;
    graphics::Font font_ = graphics::Font::systemFont(defaultFontSize);
    graphics::Color textColor_ = graphics::colors::black;
    std::optional<graphics::Color> highlightedTextColor_;
    bool highlighted_ = false;
    bool enabled_ = true;
    TextAlignment alignment_ = TextAlignment::left;
    int numberOfLines_ = 1;
    LineBreakMode lineBreakMode_ = LineBreakMode::truncateTail;
    bool adjustsFontSize_ = false;
    double minimumScaleFactor_ = 0;
};

} // namespace platform::ui
