/*
 * Builds a 360-degree video player from a video view, a spinner and two buttons, and keeps it
 * running through loads, format switches and the end of the video. The factory starts the load and
 * wires the controller up; playback then begins when the screen appears and again after each
 * finished load. Position reports keep the last position in currentDuration, and the load report
 * seeks back to it, which is how a format switch resumes. Work on the player that these reports
 * cause is posted to the main loop with a weak reference, so a closed player is left alone.
 */
#include "media/VelkVRViewController.h"

#include "foundation/AssetImage.h"
#include "foundation/ImageExtensions.h"
#include "foundation/UI.h"
#include "platform/core/FatalError.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SharedFromThis.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/controllers/AlertController.h"

namespace harrowmere {
namespace {

namespace ui = platform::ui;
namespace kits = platform::kits;

// A picture the player cannot do without.
platform::graphics::Image whiteAsset(std::string_view name) {
    const auto image = assetImage(name);
    if (!image) {
        platform::fatalError("the image resource " + std::string(name) + " is missing");
    }
    // If colouring yields no picture, the uncoloured one is used, so a button has an image either
    // way.
    return colored(*image, platform::graphics::colors::white).value_or(*image);
}

std::shared_ptr<ui::Button> makeButton(std::string_view imageName, const platform::graphics::Rect& frame,
                                       std::string identifier) {
    auto button = std::make_shared<ui::Button>(frame, ui::ButtonType::System);
    button->setImage(whiteAsset(imageName), ui::controlState::Normal);
    button->setTintColor(platform::graphics::colors::white);
    button->setAccessibilityIdentifier(std::move(identifier));
    return button;
}

kits::VRVideoType videoTypeOf(VideoPlayerFormat format) {
    return format == VideoPlayerFormat::mono ? kits::VRVideoType::mono : kits::VRVideoType::stereoOverUnder;
}

std::string displayName(VideoPlayerFormat format) {
    return format == VideoPlayerFormat::mono ? "Mono" : "Stereo";
}

} // namespace

// The buttons scale with the screen: at a width of 400 the side is 24, and the right button starts
// at 400 - 24 - 10 = 366, which leaves the same margin of 10 as on the left.
VelkVRViewController::VelkVRViewController() {
    const auto screen = ui::Screen::main().bounds();
    const double side = 0.06 * screen.width();
    videoView = std::make_shared<kits::VRVideoView>(screen);
    videoView->setEnableCardboardButton(true);
    videoView->setEnableFullscreenButton(true);
    activityIndicator = makeActivityIndicator(screen, ui::ActivityIndicatorViewStyle::WhiteLarge);
    dismissButton = makeButton("delete", {10, 25, side, side}, "Close video");
    revertButton = makeButton("revert", {screen.width() - side - 10, 25, side, side}, "Video format");
}

// The delegate and the button targets need a shared pointer to the controller, which does not
// exist yet inside the constructor, so they are set here. A controller made by the constructor
// alone has no address and none of its parts on screen.
std::shared_ptr<VelkVRViewController> VelkVRViewController::initWithVideoUrl(const platform::Url& url) {
    auto controller = std::make_shared<VelkVRViewController>();
    controller->resourceURL = url;
    controller->videoView->load(url, videoTypeOf(controller->videoPlayerFormat));
    controller->videoView->setDelegate(controller);
    const auto& view = controller->view();
    // The order of adding is the stacking order: the video goes in first, so the spinner and both
    // buttons lie above it.
    view->addSubview(controller->videoView);
    view->addSubview(controller->activityIndicator);
    view->addSubview(controller->dismissButton);
    view->addSubview(controller->revertButton);
    controller->dismissButton->addTarget(controller, &VelkVRViewController::dismissView,
                                         ui::controlEvent::TouchUpInside);
    controller->revertButton->addTarget(controller, &VelkVRViewController::formatTapped,
                                        ui::controlEvent::TouchUpInside);
    return controller;
}

std::shared_ptr<VelkVRViewController> VelkVRViewController::self() {
    return platform::sharedFrom(*this);
}

void VelkVRViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    videoView->play();
}

ui::StatusBarStyle VelkVRViewController::preferredStatusBarStyle() const {
    return ui::StatusBarStyle::LightContent;
}

void VelkVRViewController::dismissView() {
    dismiss(true);
}

void VelkVRViewController::formatTapped() {
    auto alert = std::make_shared<ui::AlertController>(
        "VR Not Displaying Correctly?",
        "The player is displaying in " + displayName(videoPlayerFormat) +
            " format. Would you like to try toggling the format?",
        ui::AlertControllerStyle::Alert);
    // The action holds the player weakly, so an alert left open does not keep a closed player
    // alive.
    alert->addAction(std::make_shared<ui::AlertAction>(
        "OK", ui::AlertActionStyle::Default, [weak = std::weak_ptr(self())](ui::AlertAction&) {
            const auto player = weak.lock();
            if (!player || !player->resourceURL) {
                return;
            }
            // The format is changed before the load because the load takes its video type from it.
            // The same address is loaded again, and didLoadContent then continues from the stored
            // position.
            player->videoPlayerFormat = player->videoPlayerFormat == VideoPlayerFormat::mono
                                            ? VideoPlayerFormat::stereo
                                            : VideoPlayerFormat::mono;
            player->videoView->load(*player->resourceURL, videoTypeOf(player->videoPlayerFormat));
        }));
    alert->addAction(std::make_shared<ui::AlertAction>("Cancel", ui::AlertActionStyle::Destructive));
    present(alert, true);
}

// Both reports come from the kit's worker thread; what they do to the player happens on the
// main loop.
void VelkVRViewController::didLoadContent(kits::VRVideoView&) {
    // Runs after the first load and after each format switch. On the first one currentDuration is
    // normally still 0, so the video starts at its beginning.
    platform::RunLoop::main().post([weak = std::weak_ptr(self())] {
        if (const auto player = weak.lock()) {
            player->videoView->seekTo(player->currentDuration.load());
            player->videoView->play();
            player->activityIndicator->removeFromSuperview();
        }
    });
}

// With a duration of 60, a report of 59.9 is only stored, while a report of 60 also posts a jump
// to 0 and a new start.
void VelkVRViewController::didUpdatePosition(kits::VRVideoView& view, double position) {
    if (position >= view.duration()) {
        platform::RunLoop::main().post([weak = std::weak_ptr(self())] {
            if (const auto player = weak.lock()) {
                player->videoView->seekTo(0);
                player->videoView->play();
            }
        });
    }
    // Written here on the worker thread and read on the main loop, hence the atomic.
    currentDuration = position;
}

} // namespace harrowmere
