#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/views/Control.h"
#include "platform/ui/views/DisplayChanges.h"
#include "platform/ui/views/EditableText.h"
#include "platform/ui/views/TextInputTraits.h"
#include "platform/ui/views/TextRange.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform::ui {

class TextField;

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };

// Asked before every change the user makes and told how editing goes; every call is optional.
class TextFieldDelegate {
public:
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    // The range of the current text the replacement would take the place of.
    virtual bool textFieldShouldChangeCharactersIn(TextField&, TextRange /*range*/,
                                                   const std::string& /*replacement*/) {
        return true;
    }
    virtual bool textFieldShouldReturn(TextField&) { return true; }

protected:
    ~TextFieldDelegate() = default;
};

// One line of editable text. Typing reaches it while it is first responder: each insertion or
// deletion at the selection is first put to the delegate, then made and sent as EditingChanged.
// A line break typed into it is the return key: the delegate's should-return, then
// EditingDidEndOnExit, which also ends editing when someone listens to it. Setting the text in
// code asks no one.
class TextField : public Control {
public:
    static constexpr double defaultFontSize = 17;
    static constexpr double borderedTextInset = 7;

    TextField();
    explicit TextField(const graphics::Rect& frame);

    const std::string& text() const { return editing_.text(); }
    void setText(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder) {
        placeholder_ = std::move(placeholder);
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
    graphics::TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(graphics::TextAlignment alignment) {
        alignment_ = alignment;
        noteDisplayChange();
    }
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style) {
        borderStyle_ = style;
        noteDisplayChange();
    }
    TextInputTraits& inputTraits() { return traits_; }
    const TextInputTraits& inputTraits() const { return traits_; }
    bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
    void setClearsOnBeginEditing(bool clears) {
        clearsOnBeginEditing_ = clears;
        noteDisplayChange();
    }

    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isEditing() const { return isFirstResponder(); }
    // At the end of the text unless set; kept inside the text and on character boundaries.
    TextRange selectedRange() const { return editing_.selectedRange(); }
    void setSelectedRange(TextRange range) {
        editing_.setSelectedRange(range);
        noteDisplayChange();
    }

    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    // What the return key does.
    void pressReturn();

    // A tap starts editing.
    void touchesEnded(const TouchSet& touches) override;

    graphics::Size sizeThatFits(graphics::Size size) const override;
    void draw(graphics::Canvas& canvas) const override;

private:
    EditableText::Listener editingListener();
    graphics::Rect textRect() const;
    // The text as shown: itself, or a bullet per character when secure.
    std::string displayed(std::string_view text) const;

    EditableText editing_;
    std::string placeholder_;
    graphics::Font font_ = graphics::Font::systemFont(defaultFontSize);
    graphics::Color textColor_ = graphics::colors::black;
    graphics::TextAlignment alignment_ = graphics::TextAlignment::left;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    TextInputTraits traits_;
    bool clearsOnBeginEditing_ = false;
    std::weak_ptr<TextFieldDelegate> delegate_;
};

} // namespace platform::ui
