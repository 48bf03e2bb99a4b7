/*
 * Keeps one line of text editable while the field is first responder, and draws it with its
 * border, placeholder and caret. Typed text and deletions go to editing_, which calls back through
 * the listener built here to ask the delegate and to send EditingChanged. Line breaks are split
 * off on the way in and become the return key. Measuring, drawing and caret placement take the
 * text from displayed(), so they agree on what a secure field shows.
 */
#include "platform/ui/views/TextField.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/views/internal/TextEditingSession.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

using graphics::Rect;
using graphics::Size;

namespace {

const graphics::Color placeholderColor = graphics::Color::fromWhite(0.7);
const graphics::Color roundedBorderColor = graphics::Color::fromWhite(0.8);
const graphics::Color bezelBorderColor = graphics::Color::fromWhite(0.55);
constexpr double roundedCornerRadius = 5;
constexpr double caretWidth = 2;
constexpr const char* secureBullet = "\u2022";

} // namespace

TextField::TextField() : editing_(editingListener()) {}

TextField::TextField(const Rect& frame) : Control(frame), editing_(editingListener()) {}

// Runs while the constructors are still initialising editing_, before delegate_ and the other
// later members exist, so it may only build the closures and must not read those members itself.
// Both closures hold this, which ties them to the field's address. With no delegate, every change
// is allowed.
EditableText::Listener TextField::editingListener() {
    return {[this](TextRange range, const std::string& replacement) {
                const auto listener = delegate();
                return !listener || listener->textFieldShouldChangeCharactersIn(*this, range, replacement);
            },
            [this] { sendActions(controlEvent::EditingChanged); }};
}

void TextField::setText(std::string text) {
    noteDisplayChange();
    editing_.setText(std::move(text));
}

// Editing

bool TextField::becomeFirstResponder() {
    // Locked once and held for the whole call, so the delegate asked for permission is the one
    // told afterwards, even if it is replaced in between. The steps capture locals by reference
    // and are valid only until this call returns.
    const auto listener = delegate();
    return beginTextEditing(*this, {[&] { return !listener || listener->textFieldShouldBeginEditing(*this); },
                                    [&] { return Control::becomeFirstResponder(); },
                                    [&] {
                                        // Clearing comes before the caret is moved, so the caret
                                        // lands at the end of the emptied text. The delegate and
                                        // then the actions hear of it last and see the final text
                                        // and caret.
                                        if (clearsOnBeginEditing_) {
                                            editing_.setText("");
                                        }
                                        editing_.moveCaretToEnd();
                                        if (listener) {
                                            listener->textFieldDidBeginEditing(*this);
                                        }
                                        sendActions(controlEvent::EditingDidBegin);
                                    }});
}

bool TextField::resignFirstResponder() {
    // Held across the call for the same reason as when editing begins; the delegate hears of the
    // end before the EditingDidEnd actions run.
    const auto listener = delegate();
    return endTextEditing(*this, {[&] { return !listener || listener->textFieldShouldEndEditing(*this); },
                                  [&] { return Control::resignFirstResponder(); },
                                  [&] {
                                      if (listener) {
                                          listener->textFieldDidEndEditing(*this);
                                      }
                                      sendActions(controlEvent::EditingDidEnd);
                                  }});
}

void TextField::insertText(const std::string& text) {
    noteDisplayChange();
    if (!isFirstResponder()) {
        return;
    }
    // The delegate may drop the last outside reference to the field.
    const auto self = shared_from_this();
    // Each turn inserts the text up to the next line break, then presses return. For "ab\ncd" the
    // first turn inserts "ab", presses return and sets start to 3; the second finds no break,
    // inserts "cd" and returns. A lone "\n" passes an empty piece on either side of the return.
    std::size_t start = 0;
    // Checked again on each turn because pressing return can end editing; whatever follows that
    // line break is then dropped.
    while (isFirstResponder()) {
        const std::size_t lineBreak = text.find('\n', start);
        const std::string piece =
            text.substr(start, lineBreak == std::string::npos ? std::string::npos : lineBreak - start);
        editing_.insertAtSelection(piece);
        if (lineBreak == std::string::npos) {
            return;
        }
        pressReturn();
        start = lineBreak + 1;
    }
}

void TextField::deleteBackward() {
    noteDisplayChange();
    if (isFirstResponder()) {
        // Keeps the field alive while the delegate and the actions run, as in insertText. The
        // field must be owned by a shared_ptr for this to work.
        const auto self = shared_from_this();
        editing_.deleteBackward();
    }
}

void TextField::pressReturn() {
    const auto self = shared_from_this();
    if (const auto listener = delegate(); listener && !listener->textFieldShouldReturn(*this)) {
        return;
    }
    // Read before sending, since an action may remove itself while it runs. Without any listener
    // the field stays first responder after return.
    const bool listened = hasActions(controlEvent::EditingDidEndOnExit);
    sendActions(controlEvent::EditingDidEndOnExit);
    if (listened) {
        resignFirstResponder();
    }
}

void TextField::touchesEnded(const TouchSet& touches) {
    Control::touchesEnded(touches);
    // A touch released outside the field, or on a disabled one, does not start editing.
    if (isEnabled() && isTouchInside()) {
        becomeFirstResponder();
    }
}

// Measuring and drawing

Rect TextField::textRect() const {
    // Only the sides are inset; the text area keeps the full height, and draw centres the line in
    // it.
    const double inset = borderStyle_ == TextBorderStyle::None ? 0 : borderedTextInset;
    return bounds().insetBy(inset, 0);
}

std::string TextField::displayed(std::string_view text) const {
    if (!traits_.secureTextEntry) {
        return std::string(text);
    }
    std::string bullets;
    // Counts characters and not bytes, so a two-byte "é" gives one bullet. An empty text gives an
    // empty string.
    for (std::size_t count = characterCount(text); count > 0; --count) {
        bullets += secureBullet;
    }
    return bullets;
}

Size TextField::sizeThatFits(Size) const {
    graphics::TextStyle style;
    style.font = font_;
    // The offered size is ignored. An empty field is measured by its placeholder, which is never
    // turned into bullets. With a border, a text 40.2 wide gives 40.2 + 14 = 54.2, rounded up to
    // 55 so that the end is not cut off.
    const Size shown = graphics::TextLayout(text().empty() ? placeholder_ : displayed(text()), style).size();
    const double inset = borderStyle_ == TextBorderStyle::None ? 0 : borderedTextInset;
    return {std::ceil(shown.width + 2 * inset),
            std::ceil(std::max(shown.height, font_.lineHeight()) + 2 * inset)};
}

void TextField::draw(graphics::Canvas& canvas) const {
    const Rect box = bounds();
    switch (borderStyle_) {
    case TextBorderStyle::RoundedRect: {
        // The half-unit inset keeps a stroke one unit wide, which is centred on its path, inside
        // the bounds.
        const auto outline = graphics::Path::roundedRect(box.insetBy(0.5, 0.5), roundedCornerRadius);
        canvas.fill(outline, graphics::colors::white);
        canvas.stroke(outline, roundedBorderColor);
        break;
    }
    case TextBorderStyle::Bezel:
        canvas.fillRect(box, graphics::colors::white);
        canvas.stroke(graphics::Path::rect(box.insetBy(0.5, 0.5)), bezelBorderColor);
        break;
    case TextBorderStyle::Line:
        canvas.stroke(graphics::Path::rect(box.insetBy(0.5, 0.5)), graphics::colors::black);
        break;
    case TextBorderStyle::None:
        break;
    }

    const Rect area = textRect();
    graphics::TextStyle style;
    style.font = font_;
    style.alignment = alignment_;
    style.lineBreakMode = graphics::LineBreakMode::clip;
    const bool showsPlaceholder = text().empty();
    const std::string shown = showsPlaceholder ? placeholder_ : displayed(text());
    const graphics::TextLayout layout(shown, style, area.width());
    // Centres the line vertically. The font's line height is the least height used, so an empty
    // field still has room for its caret: in an area from 0 to 30 with a line of 20, top is 15 -
    // 10 = 5.
    const double top = area.midY() - std::max(layout.size().height, font_.lineHeight()) / 2;
    canvas.save();
    // Text and caret past the text area are cut off; the restore at the end lifts this clip again.
    canvas.clip(area);
    layout.draw(canvas, {area.minX(), top}, showsPlaceholder ? placeholderColor : textColor_);
    if (isFirstResponder()) {
        // Goes through displayed() as the whole text does, so in a secure field the caret follows
        // the bullets and not the hidden letters. The selection is kept inside the text, so the
        // cut is in range.
        const std::string beforeCaret =
            displayed(std::string_view(text()).substr(0, selectedRange().location));
        // The placeholder does not count as text, so the caret of an empty field stands where an
        // empty line would start: at the middle when centred, at the right edge when
        // right-aligned.
        const double lineWidth = showsPlaceholder ? 0 : layout.size().width;
        double lineStart = area.minX();
        if (alignment_ == graphics::TextAlignment::center) {
            lineStart = area.midX() - lineWidth / 2;
        } else if (alignment_ == graphics::TextAlignment::right) {
            lineStart = area.maxX() - lineWidth;
        }
        const double caretX = lineStart + graphics::TextLayout(beforeCaret, style).size().width;
        canvas.fillRect({caretX, top, caretWidth, font_.lineHeight()}, tintColor());
    }
    canvas.restore();
}

} // namespace platform::ui
