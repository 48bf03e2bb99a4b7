/*
 * Keeps a title, title colour, image and background image per control state, and shows those of
 * the current state. Setters store a value and ask for layout; layoutSubviews() then creates the
 * label and image view if needed, copies the current values into them and places them side by
 * side, image first. What it writes there, such as text, text colour, visibility and frame, is
 * overwritten on the next pass, so lasting changes belong in the button's own setters.
 * sizeThatFits() adds up the same parts and insets without creating subviews.
 */
#include "platform/ui/views/Button.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

#include <algorithm>

namespace platform::ui {

using graphics::Rect;
using graphics::Size;

namespace {

constexpr double titleFontSize = 15;
constexpr double pressedImageAlpha = 0.6;
constexpr double pressedSystemTitleAlpha = 0.3;
const graphics::Color disabledSystemTitleColor = graphics::Color::fromWhite(0.55);

enum class Placement { Start, Middle, End };

// Where an element of `length` starts along one axis of a box.
double placedStart(double boxStart, double boxLength, double length, Placement placement) {
    switch (placement) {
    case Placement::Start:
        return boxStart;
    case Placement::End:
        return boxStart + boxLength - length;
    case Placement::Middle:
        break;
    }
    // In a box from 10 to 110 an element 40 long starts at 40. One longer than the box starts
    // before it and overflows equally on both sides.
    return boxStart + (boxLength - length) / 2;
}

Placement placement(ContentHorizontalAlignment alignment) {
    switch (alignment) {
    // Fill starts where Left does; the stretching itself is done in layoutSubviews().
    case ContentHorizontalAlignment::Left:
    case ContentHorizontalAlignment::Fill:
        return Placement::Start;
    case ContentHorizontalAlignment::Right:
        return Placement::End;
    case ContentHorizontalAlignment::Center:
        break;
    }
    return Placement::Middle;
}

Placement placement(ContentVerticalAlignment alignment) {
    switch (alignment) {
    case ContentVerticalAlignment::Top:
    // Fill starts at the top, and layoutSubviews() gives the element the full height of its box.
    case ContentVerticalAlignment::Fill:
        return Placement::Start;
    case ContentVerticalAlignment::Bottom:
        return Placement::End;
    case ContentVerticalAlignment::Center:
        break;
    }
    return Placement::Middle;
}

// Passing no value removes the entry, so the state falls back to Normal again. An empty string is
// still a value and hides Normal's title.
template <class Value>
void store(std::map<ControlState, Value>& values, std::optional<Value> value, ControlState state) {
    if (value) {
        values.insert_or_assign(state, std::move(*value));
    } else {
        values.erase(state);
    }
}

double horizontalInsets(const graphics::EdgeInsets& insets) {
    return insets.left + insets.right;
}

double verticalInsets(const graphics::EdgeInsets& insets) {
    return insets.top + insets.bottom;
}

} // namespace

Button::Button(ButtonType type) : type_(type) {}

Button::Button(const Rect& frame, ButtonType type) : Control(frame), type_(type) {}

// Tries the exact state, then Normal, and nothing in between, so a value stored for any other
// state is not considered.
template <class Value>
std::optional<Value> Button::lookup(const std::map<ControlState, Value>& values, ControlState state) {
    if (const auto exact = values.find(state); exact != values.end()) {
        return exact->second;
    }
    if (const auto normal = values.find(controlState::Normal); normal != values.end()) {
        return normal->second;
    }
    return std::nullopt;
}

std::optional<std::string> Button::title(ControlState state) const {
    return lookup(titles_, state);
}

void Button::setTitle(std::optional<std::string> title, ControlState state) {
    noteDisplayChange();
    store(titles_, std::move(title), state);
    contentChanged();
}

std::optional<graphics::Color> Button::titleColor(ControlState state) const {
    return lookup(titleColors_, state);
}

void Button::setTitleColor(std::optional<graphics::Color> color, ControlState state) {
    noteDisplayChange();
    store(titleColors_, color, state);
    contentChanged();
}

std::optional<graphics::Image> Button::image(ControlState state) const {
    return lookup(images_, state);
}

void Button::setImage(std::optional<graphics::Image> image, ControlState state) {
    noteDisplayChange();
    store(images_, std::move(image), state);
    contentChanged();
}

std::optional<graphics::Image> Button::backgroundImage(ControlState state) const {
    return lookup(backgroundImages_, state);
}

void Button::setBackgroundImage(std::optional<graphics::Image> image, ControlState state) {
    noteDisplayChange();
    store(backgroundImages_, std::move(image), state);
    contentChanged();
}

// A colour set for exactly the current state is used unchanged. Otherwise a Custom button takes
// Normal's colour or white, while other types turn grey when disabled and take Normal's colour or
// the tint when not.
graphics::Color Button::currentTitleColor() const {
    const ControlState current = state();
    if (titleColors_.contains(current) || type_ == ButtonType::Custom) {
        return titleColor(current).value_or(graphics::colors::white);
    }
    if (!isEnabled()) {
        return disabledSystemTitleColor;
    }
    // No colour is set for the current state at this point, so titleColor() can only return
    // Normal's. Pressing then dims it to 0.3 of its alpha.
    const graphics::Color color = titleColor(current).value_or(tintColor());
    return isHighlighted() ? color.withAlpha(color.alpha * pressedSystemTitleAlpha) : color;
}

// Creates the label on first use, even for a button without a title. From then on layoutSubviews()
// keeps it up to date and hides it while there is no title.
const std::shared_ptr<Label>& Button::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = std::make_shared<Label>();
        titleLabel_->setFont(graphics::Font::systemFont(titleFontSize));
        titleLabel_->setTextAlignment(TextAlignment::center);
        addSubview(titleLabel_);
        contentChanged();
    }
    return titleLabel_;
}

const std::shared_ptr<ImageView>& Button::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<ImageView>();
        // Index 0 puts the image behind the title label and any other subviews, whichever was made
        // first.
        insertSubview(imageView_, 0);
        contentChanged();
    }
    return imageView_;
}

void Button::setContentEdgeInsets(const graphics::EdgeInsets& insets) {
    noteDisplayChange();
    contentInsets_ = insets;
    contentChanged();
}

void Button::setTitleEdgeInsets(const graphics::EdgeInsets& insets) {
    noteDisplayChange();
    titleInsets_ = insets;
    contentChanged();
}

void Button::setImageEdgeInsets(const graphics::EdgeInsets& insets) {
    noteDisplayChange();
    imageInsets_ = insets;
    contentChanged();
}

void Button::setContentHorizontalAlignment(ContentHorizontalAlignment alignment) {
    noteDisplayChange();
    horizontalAlignment_ = alignment;
    contentChanged();
}

void Button::setContentVerticalAlignment(ContentVerticalAlignment alignment) {
    noteDisplayChange();
    verticalAlignment_ = alignment;
    contentChanged();
}

// The state decides which title, colour and image apply, and those reach the subviews only through
// a layout pass. The selected and highlighted setters ask for one for the same reason.
void Button::setEnabled(bool enabled) {
    noteDisplayChange();
    Control::setEnabled(enabled);
    contentChanged();
}

void Button::setSelected(bool selected) {
    noteDisplayChange();
    Control::setSelected(selected);
    contentChanged();
}

void Button::setHighlighted(bool highlighted) {
    noteDisplayChange();
    Control::setHighlighted(highlighted);
    contentChanged();
}

// Content may change before the button is owned by a shared pointer (in a subclass's
// constructor); the subviews are then made by the first layout pass.
void Button::contentChanged() {
    setNeedsLayout();
}

Size Button::titleSize() const {
    // A missing or hidden label takes no room, so during layout this must be called after the
    // label's text and visibility are set.
    return titleLabel_ && !titleLabel_->isHidden() ? titleLabel_->sizeThatFits({}) : Size{};
}

Size Button::imageSize() const {
    // Read from the stored images and not from the image view, so it also works before the first
    // layout.
    const auto shown = currentImage();
    return shown ? shown->size() : Size{};
}

void Button::layoutSubviews() {
    const auto shownTitle = currentTitle();
    // An existing label is updated even when the title has gone; otherwise it would go on showing
    // the old text.
    if (shownTitle || titleLabel_) {
        const auto& label = titleLabel();
        label->setText(shownTitle.value_or(""));
        label->setTextColor(currentTitleColor());
        label->setHidden(!shownTitle);
    }
    const auto shownImage = currentImage();
    if (shownImage || imageView_) {
        const auto& view = imageView();
        view->setImage(shownImage);
        view->setHidden(!shownImage);
        const bool darken = isHighlighted() && adjustsImageWhenHighlighted_ && type_ == ButtonType::Custom;
        // Set on every pass, so the alpha returns to 1 when the press ends. An alpha set on the
        // image view from outside does not last.
        view->setAlpha(darken ? pressedImageAlpha : 1);
    }

    const Rect content = bounds().inset(contentInsets_);
    const Size image = imageSize();
    Size title = titleSize();
    const double imageBox = image.width + horizontalInsets(imageInsets_);
    const bool fill = horizontalAlignment_ == ContentHorizontalAlignment::Fill;
    // When room is short the title gives way and the image keeps its width. In content 100 wide,
    // with an image of 30 and title insets of 5 on both sides, a title of 90 is cut to 60.
    title.width =
        std::min(title.width, std::max(0.0, content.width() - imageBox - horizontalInsets(titleInsets_)));
    // With Fill the title box takes all the width the image box leaves, so the two together span
    // the content.
    const double titleBox = fill ? content.width() - imageBox : title.width + horizontalInsets(titleInsets_);
    // Image and title are aligned as one run. In content from 0 to 200, an image of 20 and a title
    // of 60 make a run of 80 that starts at 60 when centred, with the title at 80.
    const double start =
        placedStart(content.minX(), content.width(), imageBox + titleBox, placement(horizontalAlignment_));
    // Insets shrink the element's box before it is aligned, so uneven ones shift it. In content 44
    // high, a centred element 20 high sits at 12; a top inset of 4 leaves a box of 40 and moves it
    // to 14.
    const auto place = [&](double x, double width, Size size, const graphics::EdgeInsets& insets) {
        const Rect box = Rect{x, content.minY(), width, content.height()}.inset(insets);
        const double height =
            verticalAlignment_ == ContentVerticalAlignment::Fill ? box.height() : size.height;
        return Rect{box.minX(), placedStart(box.minY(), box.height(), height, placement(verticalAlignment_)),
                    box.width(), height};
    };
    if (imageView_) {
        // The image box was made as wide as the image plus its insets, so taking them off again
        // leaves the image's own width.
        imageView_->setFrame(place(start, imageBox, image, imageInsets_));
    }
    if (titleLabel_) {
        titleLabel_->setFrame(place(start + imageBox, titleBox, title, titleInsets_));
    }
}

// The offered size is ignored: the result is the room the content asks for, however little there
// is.
Size Button::sizeThatFits(Size) const {
    Size title = titleSize();
    if (!titleLabel_) {
        if (const auto shownTitle = currentTitle()) {
            // This const method cannot create the real label, so before there is one a temporary
            // label with the same default font does the measuring.
            Label measure;
            measure.setFont(graphics::Font::systemFont(titleFontSize));
            measure.setText(*shownTitle);
            title = measure.sizeThatFits({});
        }
    }
    const Size image = imageSize();
    // The parts stand side by side, so widths add up while the taller one sets the height. An
    // image of 20 by 20, a title of 60 by 18 and content insets of 5 all round give 90 by 30.
    const double width = image.width + horizontalInsets(imageInsets_) + title.width +
                         horizontalInsets(titleInsets_) + horizontalInsets(contentInsets_);
    const double height =
        std::max(image.height + verticalInsets(imageInsets_), title.height + verticalInsets(titleInsets_)) +
        verticalInsets(contentInsets_);
    return {width, height};
}

// Only the background is drawn here, stretched over the full bounds regardless of the content
// insets. Title and image are subviews, which the renderer draws after this, on top.
void Button::draw(graphics::Canvas& canvas) const {
    if (const auto background = currentBackgroundImage()) {
        canvas.drawImage(*background, bounds());
    }
}

} // namespace platform::ui
