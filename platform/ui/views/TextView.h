#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/views/DisplayChanges.h"
#include "platform/ui/views/EditableText.h"
#include "platform/ui/views/ScrollView.h"
#include "platform/ui/views/TextInputTraits.h"
#include "platform/ui/views/TextRange.h"

#include <memory>
#include <string>

namespace platform::ui {

class TextView;

// Asked before every change the user makes and told how editing goes; every call is optional.
class TextViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) {}
    virtual bool textViewShouldChangeTextIn(TextView&, TextRange /*range*/,
                                            const std::string& /*replacement*/) {
        return true;
    }
    // After each change the user made; setting the text in code tells nothing.
    virtual void textViewDidChange(TextView&) {}

protected:
    ~TextViewDelegate() = default;
};

// Several lines of text, wrapped to the width inside the text container inset and scrolled
// when taller than the view. While first responder, typing (line breaks included) edits it at
// the selection, each change first put to the delegate.
class TextView : public ScrollView {
public:
    static constexpr double defaultFontSize = 12;
    static constexpr double lineFragmentPadding = 5;

    TextView();
    explicit TextView(const graphics::Rect& frame);

    const std::string& text() const { return editing_.text(); }
    void setText(std::string text);
    const graphics::Font& font() const { return font_; }
    void setFont(graphics::Font font);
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
    bool isEditable() const { return editable_; }
    void setEditable(bool editable) {
        editable_ = editable;
        noteDisplayChange();
    }
    const graphics::EdgeInsets& textContainerInset() const { return containerInset_; }
    void setTextContainerInset(const graphics::EdgeInsets& inset);
    TextInputTraits& inputTraits() { return traits_; }
    const TextInputTraits& inputTraits() const { return traits_; }

    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isEditing() const { return isFirstResponder(); }
    TextRange selectedRange() const { return editing_.selectedRange(); }
    void setSelectedRange(TextRange range) {
        editing_.setSelectedRange(range);
        noteDisplayChange();
    }

    bool canBecomeFirstResponder() const override { return editable_; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;

    // The text and how it is set, after the view's own state.
    void encode(platform::KeyedArchiver& archiver) const override;
    void decode(platform::KeyedUnarchiver& unarchiver) override;

    // A tap starts editing.
    void touchesEnded(const TouchSet& touches) override;

    // The size of the text wrapped to the given width (its own width when 0), insets included.
    graphics::Size sizeThatFits(graphics::Size size) const override;
    void layoutSubviews() override;
    void draw(graphics::Canvas& canvas) const override;

private:
    EditableText::Listener editingListener();
    graphics::TextStyle style() const;
    double wrappingWidth(double viewWidth) const;

    EditableText editing_;
    graphics::Font font_ = graphics::Font::systemFont(defaultFontSize);
    graphics::Color textColor_ = graphics::colors::black;
    graphics::TextAlignment alignment_ = graphics::TextAlignment::left;
    bool editable_ = true;
    graphics::EdgeInsets containerInset_{8, 0, 8, 0};
    TextInputTraits traits_;
    std::weak_ptr<TextViewDelegate> delegate_;
};

} // namespace platform::ui
