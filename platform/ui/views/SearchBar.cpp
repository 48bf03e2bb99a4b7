/*
 * Puts a text field on a filled bar, with a Cancel button on request, and passes what happens in
 * them to a delegate. The field holds the text and the placeholder, so those calls go straight
 * through to it, and its events come back by way of FieldListener, which looks the delegate up
 * anew each time. The field exists from construction but joins the view tree later, through
 * attachParts. The Cancel button is made and dropped during layout, so a change of its flag shows
 * only once layout has run.
 */
#include "platform/ui/views/SearchBar.h"

#include "platform/core/SharedFromThis.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/views/Button.h"

#include <algorithm>

namespace platform::ui {

using graphics::Rect;

namespace {

const graphics::Color defaultBarColor = graphics::Color::fromWhite(0.79);
constexpr double margin = 8;
constexpr double fieldHeight = 28;
constexpr double cancelWidth = 60;
constexpr const char* cancelTitle = "Cancel";

} // namespace

// Hands the field's events to the bar's delegate, in the bar's terms.
class SearchBar::FieldListener final : public TextFieldDelegate {
public:
    explicit FieldListener(SearchBar& bar) : bar_(bar) {}

    bool textFieldShouldBeginEditing(TextField&) override {
        // The bar holds its delegate weakly, so the lock keeps it alive during the call. Without a
        // delegate, editing may begin.
        const auto listener = bar_.delegate();
        return !listener || listener->searchBarShouldBeginEditing(bar_);
    }
    void textFieldDidBeginEditing(TextField&) override {
        if (const auto listener = bar_.delegate()) {
            listener->searchBarTextDidBeginEditing(bar_);
        }
    }
    void textFieldDidEndEditing(TextField&) override {
        if (const auto listener = bar_.delegate()) {
            listener->searchBarTextDidEndEditing(bar_);
        }
    }
    // Not part of TextFieldDelegate: the EditingChanged action added in the bar's constructor
    // calls this.
    void textChanged() {
        if (const auto listener = bar_.delegate()) {
            listener->textDidChange(bar_, bar_.text());
        }
    }
    bool textFieldShouldReturn(TextField&) override {
        if (const auto listener = bar_.delegate()) {
            listener->searchButtonClicked(bar_);
        }
        return false;
    }

private:
    // The bar owns the listener, and its field holds the listener weakly: the bar outlives
    // every call.
    SearchBar& bar_;
};

SearchBar::SearchBar() : SearchBar(Rect{0, 0, 320, standardHeight}) {}

SearchBar::SearchBar(const Rect& frame)
    : View(frame), field_(std::make_shared<TextField>()),
      fieldListener_(std::make_shared<FieldListener>(*this)) {
    field_->setDelegate(fieldListener_);
    field_->setBorderStyle(TextBorderStyle::RoundedRect);
    field_->setFont(graphics::Font::systemFont(14));
    field_->setPlaceholder("Search");
    field_->inputTraits().returnKeyType = ReturnKeyType::Search;
    // The capture is weak because the listener holds a bare reference to the bar. If someone keeps
    // the field after the bar is gone, the lock fails and the action does nothing.
    field_->addAction(controlEvent::EditingChanged,
                      [weak = std::weak_ptr<FieldListener>(fieldListener_)](Control&) {
                          if (const auto listener = weak.lock()) {
                              listener->textChanged();
                          }
                      });
}

SearchBar::~SearchBar() = default;

std::string SearchBar::text() const {
    return field_->text();
}

void SearchBar::setText(std::string text) {
    noteDisplayChange();
    field_->setText(std::move(text));
}

std::string SearchBar::placeholder() const {
    return field_->placeholder();
}

void SearchBar::setPlaceholder(std::string placeholder) {
    noteDisplayChange();
    field_->setPlaceholder(std::move(placeholder));
}

// The animated argument is ignored. The button itself comes or goes in layoutSubviews.
void SearchBar::setShowsCancelButton(bool shows, bool) {
    noteDisplayChange();
    showsCancelButton_ = shows;
    setNeedsLayout();
}

// Runs pending layout first, so that a call right after setShowsCancelButton(true) finds the
// button. The reference is to the member itself and reads null once a later layout drops the
// button.
const std::shared_ptr<Button>& SearchBar::cancelButton() {
    layoutIfNeeded();
    return cancelButton_;
}

bool SearchBar::becomeFirstResponder() {
    // The bar may be asked before it was laid out or given a superview, and the field has to be in
    // the tree by then.
    attachParts();
    return field_->becomeFirstResponder();
}

bool SearchBar::resignFirstResponder() {
    return field_->resignFirstResponder();
}

void SearchBar::didMoveToSuperview() {
    attachParts();
}

// Can be called repeatedly: it adds the field only when the bar is not already its superview.
void SearchBar::attachParts() {
    if (field_->superview().get() != this) {
        addSubview(field_);
    }
}

void SearchBar::layoutSubviews() {
    attachParts();
    // Brings the button into line with the flag. While the two agree, the existing button stays,
    // with its actions and settings.
    if (showsCancelButton_ && !cancelButton_) {
        cancelButton_ = std::make_shared<Button>(ButtonType::System);
        cancelButton_->setTitle(cancelTitle, controlState::Normal);
        // The bar owns the button, so a strong capture would form a cycle that keeps both alive.
        // The lock below holds the bar through both callbacks, even if the delegate lets go of it.
        cancelButton_->addAction(controlEvent::TouchUpInside, [weak = platform::weakFrom(*this)](Control&) {
            const auto bar = weak.lock();
            if (!bar) {
                return;
            }
            if (const auto listener = bar->delegate()) {
                listener->cancelButtonClicked(*bar);
            }
            if (bar->cancelHandler_) {
                // Calls a copy, so that a handler that replaces or clears cancelHandler_ does not
                // destroy itself while running.
                const auto handler = bar->cancelHandler_;
                handler();
            }
        });
        addSubview(cancelButton_);
    } else if (!showsCancelButton_ && cancelButton_) {
        cancelButton_->removeFromSuperview();
        cancelButton_.reset();
    }
    const Rect box = bounds();
    // Depends on the button having been made or dropped above. In bounds 320 wide with the button,
    // right is 320 - 8 - 60 = 252 and the field is 244 wide; without it, right is 312 and the
    // field is 304 wide. The max below keeps a very narrow bar from giving a negative width.
    const double right = box.maxX() - margin - (cancelButton_ ? cancelWidth : 0);
    field_->setFrame({box.minX() + margin, box.midY() - fieldHeight / 2,
                      std::max(0.0, right - box.minX() - margin), fieldHeight});
    if (cancelButton_) {
        cancelButton_->setFrame({box.maxX() - margin - cancelWidth, box.minY(), cancelWidth, box.height()});
    }
}

graphics::Size SearchBar::sizeThatFits(graphics::Size size) const {
    return {size.width > 0 ? size.width : bounds().width(), standardHeight};
}

void SearchBar::draw(graphics::Canvas& canvas) const {
    canvas.fillRect(bounds(), barTintColor_.value_or(defaultBarColor));
}

} // namespace platform::ui
