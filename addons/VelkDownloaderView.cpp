/*
 * Builds and animates a small dark box holding a spinner and a text. The constructor fills both
 * subviews, and layout waits for didMoveToSuperview, because only then is there a screen to place
 * the box on. The owner reports progress through downloadState and closes with finishState or
 * failedState, which share one ending that drops the spinner, shows a last text and fades the box.
 * Fading brings the alpha to 0 but leaves the view in its superview.
 */
#include "addons/VelkDownloaderView.h"

#include "platform/core/RunLoop.h"
#include "platform/core/SharedFromThis.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/events/Animation.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkHelper.h"

namespace harrowmere {
namespace {

constexpr double entryDuration = 0.3;
constexpr double fadeDelay = 1.0;
constexpr double fadeDuration = 0.4;

} // namespace

VelkDownloaderView::VelkDownloaderView()
    : activityIndicator(std::make_shared<platform::ui::ActivityIndicatorView>(
          platform::ui::ActivityIndicatorViewStyle::WhiteLarge)),
      label(std::make_shared<platform::ui::Label>()) {
    activityIndicator->startAnimating();
    label->setText("Fetching Link...");
    label->setFont(platform::graphics::Font::named("Avenir Heavy", VelkHelper::isIpad() ? 29 : 18));
    label->setTextColor(platform::graphics::colors::white);
    label->setTextAlignment(platform::ui::TextAlignment::center);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.2);
}

void VelkDownloaderView::didMoveToSuperview() {
    View::didMoveToSuperview();
    // The hook also runs when the view is taken out; without this return the box would lay itself
    // out again on leaving.
    if (superview() == nullptr) {
        return;
    }
    const double width = platform::ui::Screen::main().bounds().size.width;
    const double height = VelkApplication::shared()->screenHeight();
    // The top edge at 0.425 of the height, with a final height of 0.15, centres the box, since
    // 0.425 + 0.075 = 0.5.
    setFrame({{0.275 * width, 0.425 * height}, frame().size});
    platform::ui::animate(entryDuration, [this, width, height] {
        setFrame({{0.25 * width, frame().origin.y}, {0.5 * width, 0.15 * height}});
    });
    setAlpha(0.85);
    setBackgroundColor(platform::graphics::colors::black);
    layer().setCornerRadius(10);
    const auto size = frame().size;
    label->setFrame({{0, 5}, {size.width, 30}});
    const bool tablet = VelkHelper::isIpad();
    // On a phone the spinner ends 10 points above the bottom edge, clear of the label at the top.
    activityIndicator->setFrame(
        {{size.width / 2 - 25, tablet ? size.height / 2 - 22.5 : size.height - 55}, {45, 45}});
    if (tablet) {
        activityIndicator->setTransform(platform::graphics::AffineTransform::scale(1.5, 1.5));
    }
    addSubview(activityIndicator);
    addSubview(label);
}

void VelkDownloaderView::downloadState() {
    label->setText("Downloading AddOn...");
}

void VelkDownloaderView::finishState() {
    showFinalText("Add On Downloaded To Your Add Ons!");
}

void VelkDownloaderView::failedState(const std::string& text) {
    showFinalText(text);
}

void VelkDownloaderView::showFinalText(const std::string& text) {
    activityIndicator->removeFromSuperview();
    label->setText(text);
    label->setFrame({{5, 0}, {frame().size.width - 10, frame().size.height}});
    label->setNumberOfLines(2);
    // The weak reference lets the owner drop the box during the delay without keeping it alive or
    // fading a destroyed view.
    platform::RunLoop::main().postAfter(fadeDelay, [weakSelf = platform::weakFrom(*this)] {
        if (const auto self = weakSelf.lock()) {
            self->fadeOut();
        }
    });
}

void VelkDownloaderView::fadeOut() {
    platform::ui::animate(fadeDuration, [this] {
        setFrame({{frame().origin.x, frame().origin.y - 20}, frame().size});
        setAlpha(0);
    });
}

} // namespace harrowmere
