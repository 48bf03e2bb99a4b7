/*
 * Edits, measures, draws and archives wrapped text inside a scroll view. User edits pass through
 * editing_, whose listener asks the delegate first and, once a change is made, marks the layout as
 * stale before telling the delegate. Changes to the text, font or inset mark it too, because
 * layoutSubviews derives the scrollable height from them. Measuring and drawing share style() and
 * wrappingWidth(), which must stay in step for the lines to break at the same places.
 */
#include "platform/ui/views/TextView.h"

#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/views/internal/ArchivedColor.h"
#include "platform/ui/views/internal/TextEditingSession.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

using graphics::Rect;
using graphics::Size;

namespace {

constexpr double caretWidth = 2;
// Archived fonts past this size are taken as damage and keep the default.
constexpr double maximumArchivedFontSize = 1000;

} // namespace

TextView::TextView() : editing_(editingListener()) {
    setBackgroundColor(graphics::colors::white);
}

TextView::TextView(const Rect& frame) : ScrollView(frame), editing_(editingListener()) {
    setBackgroundColor(graphics::colors::white);
}

// Called while editing_ is being initialised, before delegate_ exists, so it only builds the
// closures and reads no later member. With no delegate, every change is allowed.
EditableText::Listener TextView::editingListener() {
    return {[this](TextRange range, const std::string& replacement) {
                const auto listener = delegate();
                return !listener || listener->textViewShouldChangeTextIn(*this, range, replacement);
            },
            [this] {
                // Comes before the delegate call, so a layout the delegate asks for already takes
                // the new text into account.
                setNeedsLayout();
                if (const auto listener = delegate()) {
                    listener->textViewDidChange(*this);
                }
            }};
}

void TextView::setText(std::string text) {
    noteDisplayChange();
    editing_.setText(std::move(text));
    // Setting the text in code does not go through the listener, so the layout has to be marked
    // here.
    setNeedsLayout();
}

void TextView::setFont(graphics::Font font) {
    noteDisplayChange();
    font_ = std::move(font);
    setNeedsLayout();
}

void TextView::setTextContainerInset(const graphics::EdgeInsets& inset) {
    noteDisplayChange();
    containerInset_ = inset;
    setNeedsLayout();
}

// Archiving

void TextView::encode(KeyedArchiver& archiver) const {
    ScrollView::encode(archiver);
    archiver.encodeString("UIText", text());
    archiver.encodeString("UIFontFamily", font_.familyName());
    archiver.encodeDouble("UIFontSize", font_.pointSize());
    archiver.encodeBool("UIFontBold", font_.isBold());
    archiver.encodeBool("UIFontItalic", font_.isItalic());
    encodeColor(archiver, "UITextColor", textColor_);
    archiver.encodeInteger("UITextAlignment", static_cast<std::int64_t>(alignment_));
    archiver.encodeBool("UIEditable", editable_);
}

void TextView::decode(KeyedUnarchiver& unarchiver) {
    // The scroll view's state is read first, in the order encode writes it. Below, a missing or
    // unusable value leaves the current setting as it is, so a partial archive still decodes.
    ScrollView::decode(unarchiver);
    if (auto text = unarchiver.decodeString("UIText")) {
        setText(std::move(*text));
    }
    const auto family = unarchiver.decodeString("UIFontFamily");
    const auto size = unarchiver.decodeDouble("UIFontSize");
    // The family and size are needed together; one alone keeps the current font. The finite check
    // turns away NaN and infinity, and a missing bold or italic flag counts as off.
    if (family && size && std::isfinite(*size) && *size > 0 && *size <= maximumArchivedFontSize) {
        setFont(graphics::Font::named(*family, *size)
                    .withBold(unarchiver.decodeBool("UIFontBold").value_or(false))
                    .withItalic(unarchiver.decodeBool("UIFontItalic").value_or(false)));
    }
    if (const auto color = decodeColor(unarchiver, "UITextColor")) {
        setTextColor(*color);
    }
    // The stored number is checked before the cast, so that a value outside the range up to
    // justified never becomes an alignment. Reordering that enum would change what existing
    // archives mean.
    if (const auto alignment = unarchiver.decodeInteger("UITextAlignment");
        alignment && *alignment >= 0 &&
        *alignment <= static_cast<std::int64_t>(graphics::TextAlignment::justified)) {
        setTextAlignment(static_cast<graphics::TextAlignment>(*alignment));
    }
    if (const auto editable = unarchiver.decodeBool("UIEditable")) {
        setEditable(*editable);
    }
}

// Editing

bool TextView::becomeFirstResponder() {
    // One locked delegate serves the whole call, so it stays alive through it and the one that is
    // asked is also the one told. The steps refer to locals and must not outlive the call.
    const auto listener = delegate();
    return beginTextEditing(*this, {[&] { return !listener || listener->textViewShouldBeginEditing(*this); },
                                    [&] { return ScrollView::becomeFirstResponder(); },
                                    [&] {
                                        // The caret is placed before the delegate is told, so a
                                        // selection the delegate sets in its callback is not
                                        // overwritten.
                                        editing_.moveCaretToEnd();
                                        if (listener) {
                                            listener->textViewDidBeginEditing(*this);
                                        }
                                    }});
}

bool TextView::resignFirstResponder() {
    const auto listener = delegate();
    return endTextEditing(*this, {[&] { return !listener || listener->textViewShouldEndEditing(*this); },
                                  [&] { return ScrollView::resignFirstResponder(); },
                                  [&] {
                                      if (listener) {
                                          listener->textViewDidEndEditing(*this);
                                      }
                                  }});
}

void TextView::insertText(const std::string& text) {
    noteDisplayChange();
    if (isFirstResponder()) {
        // The delegate may drop the last outside reference to the view.
        const auto self = shared_from_this();
        editing_.insertAtSelection(text);
    }
}

void TextView::deleteBackward() {
    noteDisplayChange();
    if (isFirstResponder()) {
        // Keeps the view alive if the delegate lets go of it during the change, as in insertText.
        const auto self = shared_from_this();
        editing_.deleteBackward();
    }
}

void TextView::touchesEnded(const TouchSet& touches) {
    // Only the first touch is looked at, and it must end inside the view to start editing.
    if (!touches.empty() && pointInside(touches.front()->locationIn(this))) {
        becomeFirstResponder();
    }
}

// Measuring and drawing

graphics::TextStyle TextView::style() const {
    graphics::TextStyle style;
    style.font = font_;
    style.alignment = alignment_;
    style.lineBreakMode = graphics::LineBreakMode::wordWrap;
    style.numberOfLines = 0;
    return style;
}

double TextView::wrappingWidth(double viewWidth) const {
    // With the default inset, a view 100 wide leaves 100 - 0 - 0 - 10 = 90 for the text. A view
    // narrower than its margins gives 0 and not a negative width.
    return std::max(0.0, viewWidth - containerInset_.left - containerInset_.right - 2 * lineFragmentPadding);
}

Size TextView::sizeThatFits(Size size) const {
    const double width = size.width > 0 ? size.width : bounds().width();
    // An empty text is measured as a space, so the view keeps the height of one line.
    const Size shown =
        graphics::TextLayout(text().empty() ? " " : text(), style(), wrappingWidth(width)).size();
    const double fittedWidth =
        shown.width + containerInset_.left + containerInset_.right + 2 * lineFragmentPadding;
    // The result is never narrower than the width asked for, but grows if the text could not be
    // wrapped into it. A text 40.3 high with the default inset gives 40.3 + 8 + 8 = 56.3, rounded
    // up to 57.
    return {std::ceil(std::max(width, fittedWidth)),
            std::ceil(shown.height + containerInset_.top + containerInset_.bottom)};
}

void TextView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // The content is as wide as the view, so only its height can exceed the bounds. The height
    // passed in is 0 because measuring does not use it.
    setContentSize({bounds().width(), sizeThatFits({bounds().width(), 0}).height});
}

void TextView::draw(graphics::Canvas& canvas) const {
    // The scroll view draws first, so that the text and caret lie on top of what it paints.
    ScrollView::draw(canvas);
    const Rect box = bounds();
    const double left = containerInset_.left + lineFragmentPadding;
    const graphics::TextLayout layout(text(), style(), wrappingWidth(box.width()));
    layout.draw(canvas, {left, containerInset_.top}, textColor_);
    if (isFirstResponder()) {
        // The caret at the end of the text before it: its last line's width, under the last line.
        const std::string before = text().substr(0, selectedRange().location);
        // After a line break the caret belongs on a new line that has no text yet; the added space
        // makes the layout count that line. "ab\n" is measured as two lines and an empty text as
        // one.
        const graphics::TextLayout upToCaret(before.empty() || before.back() == '\n' ? before + " " : before,
                                             style(), wrappingWidth(box.width()));
        const double lineHeight = font_.lineHeight();
        // The caret sits on the last line of the measured text. Three lines of 14 with a top inset
        // of 8 give 8 + 42 - 14 = 36. The lower limit of 0 keeps it from rising above the inset if
        // the layout is shorter than the font's line height.
        const double top = containerInset_.top + std::max(0.0, upToCaret.size().height - lineHeight);
        double x = left;
        if (!before.empty() && before.back() != '\n') {
            const auto lineStart = before.rfind('\n');
            const std::string lastLine =
                lineStart == std::string::npos ? before : before.substr(lineStart + 1);
            graphics::TextStyle single = style();
            single.numberOfLines = 1;
            // The divisor is kept at 1 or more, since a view too narrow for text has a wrapping
            // width of 0 and fmod by 0 gives NaN.
            x += std::fmod(graphics::TextLayout(lastLine, single).size().width,
                           std::max(1.0, wrappingWidth(box.width())));
        }
        canvas.fillRect({x, top, caretWidth, lineHeight}, tintColor());
    }
}

} // namespace platform::ui
