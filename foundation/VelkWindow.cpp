#include "foundation/VelkWindow.h"

#include "foundation/AssetImage.h"
#include "foundation/ImageExtensions.h"
#include "foundation/VelkNavigationController.h"
#include "platform/core/SharedFromThis.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/events/Animation.h"

namespace harrowmere {
namespace {

using platform::graphics::Color;
using platform::ui::controlState::Highlighted;
using platform::ui::controlState::Normal;

constexpr const char* backButtonAsset = "backButtonios";
constexpr const char* recordingAsset = "record";
const platform::graphics::Rect backButtonFrame{10, 20, 38, 38};
constexpr double recordingIndicatorSide = 30;
constexpr double recordingIndicatorInset = 10;
constexpr double recordingIndicatorBottomOffset = 35;
constexpr double recordingBlinkAlpha = 0.5;

std::optional<platform::graphics::Image> tintedAsset(const char* name, const Color& color) {
    const auto image = assetImage(name);
    return image ? colored(*image, color) : std::nullopt;
}

std::shared_ptr<platform::ui::ImageView> makeRecordingView() {
    auto view = std::make_shared<platform::ui::ImageView>(
        tintedAsset(recordingAsset, platform::graphics::colors::red));
    view->setAlpha(0);
    return view;
}

std::shared_ptr<platform::ui::Button> makeBackButton() {
    auto button = std::make_shared<platform::ui::Button>(backButtonFrame);
    button->setImage(tintedAsset(backButtonAsset, platform::graphics::colors::lightGray), Highlighted);
    // The button is only ever tapped inside its window.
    button->addAction(platform::ui::controlEvent::TouchUpInside, [](platform::ui::Control& sender) {
        if (const auto window = std::dynamic_pointer_cast<VelkWindow>(sender.window())) {
            window->goToPreviousViewController();
        }
    });
    return button;
}

// The navigation stack the user sees at the root: the root itself, or the selected tab.
std::shared_ptr<VelkNavigationController>
shownNavigationController(const std::shared_ptr<platform::ui::ViewController>& root) {
    if (const auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(root)) {
        return std::dynamic_pointer_cast<VelkNavigationController>(tabs->selectedViewController());
    }
    return std::dynamic_pointer_cast<VelkNavigationController>(root);
}

} // namespace

VelkWindow::VelkWindow() : recordingView(makeRecordingView()), backButton(makeBackButton()) {}

VelkWindow::VelkWindow(const platform::graphics::Rect& frame)
    : Window(frame), recordingView(makeRecordingView()), backButton(makeBackButton()) {}

VelkWindow::~VelkWindow() = default;

void VelkWindow::goToPreviousViewController() {
    const auto navigation = shownNavigationController(rootViewController());
    if (navigation && navigation->viewControllers().size() > 1) {
        navigation->popViewController(true);
    }
}

void VelkWindow::showBackButtonWithColor(const Color& color) {
    if (backButtonVisible) {
        return;
    }
    backButton->setImage(tintedAsset(backButtonAsset, color), Normal);
    backButton->setAlpha(0);
    if (const auto& root = rootViewController()) {
        root->view()->addSubview(backButton);
    }
    platform::ui::animate(backButtonFadeDuration, [this] { backButton->setAlpha(1); });
    backButtonVisible = true;
}

void VelkWindow::dontShowBackButton() {
    if (!backButtonVisible) {
        return;
    }
    platform::ui::animate(
        backButtonFadeDuration, [this] { backButton->setAlpha(0); },
        // A button shown again while it was fading out stays.
        [weakSelf = platform::weakFrom(*this)](bool) {
            if (const auto self = weakSelf.lock(); self && !self->backButtonVisible) {
                self->backButton->removeFromSuperview();
            }
        });
    backButtonVisible = false;
}

void VelkWindow::displayRecordingBlinker() {
    recordingView->setFrame({recordingIndicatorInset, bounds().height() - recordingIndicatorBottomOffset,
                             recordingIndicatorSide, recordingIndicatorSide});
    const platform::ui::AnimationOptions blinking{
        .repeat = true, .autoreverse = true, .allowUserInteraction = true, .beginFromCurrentState = true};
    platform::ui::animate(
        recordingBlinkDuration, 0, blinking, [this] { recordingView->setAlpha(recordingBlinkAlpha); },
        [view = std::weak_ptr(recordingView)](bool) {
            if (const auto indicator = view.lock()) {
                indicator->setAlpha(0);
            }
        });
    addSubview(recordingView);
}

void VelkWindow::removeRecordingBlinker() {
    recordingView->removeFromSuperview();
}

void VelkWindow::willRemoveSubview(const std::shared_ptr<platform::ui::View>& subview) {
    Window::willRemoveSubview(subview);
    // A full-screen presentation takes the root's view out only while it covers it, and the
    // button comes back with that view; only an old root's view takes the button away.
    const auto& root = rootViewController();
    const bool rootStepsAside = root != nullptr && root->isViewLoaded() && root->view() == subview;
    if (backButtonVisible && !rootStepsAside && backButton->isDescendantOf(*subview)) {
        backButtonVisible = false;
    }
}

} // namespace harrowmere
