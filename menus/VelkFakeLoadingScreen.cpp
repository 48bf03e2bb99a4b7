#include "menus/VelkFakeLoadingScreen.h"

#include "foundation/ItemSettings.h"
#include "foundation/VelkAlertView.h"
#include "menus/ScreenReplacement.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/Bundle.h"
#include "platform/core/Numbers.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SharedFromThis.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkHelper.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>

namespace harrowmere {

namespace ui = platform::ui;

namespace {

ui::ContentMode contentModeFor(const std::optional<std::string>& scale) {
    if (scale == "aspectFit") {
        return ui::ContentMode::scaleAspectFit;
    }
    if (scale == "aspectFill") {
        return ui::ContentMode::scaleAspectFill;
    }
    return ui::ContentMode::scaleToFill;
}

std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
        return std::nullopt;
    }
    return bytes;
}

int loopCountOf(const VelkItem& item) {
    const auto text = itemText(item, "loopCount").value_or("1");
    const auto count = platform::wholeNumber(text).value_or(1);
    return static_cast<int>(
        std::clamp<std::int64_t>(count, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

VelkFakeLoadingScreen::VelkFakeLoadingScreen()
    : loadingView_(std::make_shared<GIFImageView>(ui::Screen::main().bounds())),
      activityIndicator_(std::make_shared<ui::ActivityIndicatorView>(ui::Screen::main().bounds(),
                                                                     ui::ActivityIndicatorViewStyle::Large)) {
    activityIndicator_->setColor(platform::graphics::colors::black);
    activityIndicator_->startAnimating();
}

std::shared_ptr<VelkFakeLoadingScreen> VelkFakeLoadingScreen::self() {
    return platform::sharedFrom(*this);
}

void VelkFakeLoadingScreen::viewDidLoad() {
    setDelegate(self());
    view()->addSubview(loadingView_);
    loadingView_->setContentMode(contentModeFor(itemText(*screenData(), "imageViewScale")));
    VelkViewController::viewDidLoad();
    setBarsHidden(*this, true);
    gifObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        ui::ImageView::gifDidFinishNotification,
        [weak = std::weak_ptr<VelkFakeLoadingScreen>(self())](const auto&) {
            if (const auto screen = weak.lock()) {
                screen->gifDidFinish();
            }
        });
    view()->addSubview(activityIndicator_);
}

void VelkFakeLoadingScreen::viewWillDisappear(bool animated) {
    VelkViewController::viewWillDisappear(animated);
    showBars(*this);
}

void VelkFakeLoadingScreen::triedToDisplayInterstitialWithSuccess(bool success) {
    if (!success) {
        startLoadingGif();
    }
}

void VelkFakeLoadingScreen::interstitialDidDismissScreen() {
    startLoadingGif();
}

void VelkFakeLoadingScreen::gifNotFound() {
    VelkAlertView::make("Error", "Gif was not found")->show();
    gifDidFinish();
}

void VelkFakeLoadingScreen::startLoadingGif() {
    if (std::exchange(gifStarted_, true)) {
        return;
    }
    const auto name = itemText(*screenData(), VelkHelper::isIpad() ? "loadingScreenImageNameIpad"
                                                                   : "loadingScreenImageNameIphone")
                          .value_or("");
    const auto path = name.empty() ? std::nullopt : platform::Bundle::main().configuredFile(name);
    if (!path) {
        gifNotFound();
        return;
    }
    platform::BackgroundQueue::global().async([weak = std::weak_ptr<VelkFakeLoadingScreen>(self()),
                                               path = *path] {
        auto bytes = readFile(path);
        platform::RunLoop::main().post([weak, bytes = std::move(bytes)] {
            const auto screen = weak.lock();
            if (screen == nullptr) {
                return;
            }
            screen->activityIndicator_->removeFromSuperview();
            // Bytes that are no GIF count as a GIF that could not be read.
            if (!bytes || !screen->loadingView_->playGifData(*bytes, loopCountOf(*screen->screenData()))) {
                screen->gifNotFound();
            }
        });
    });
}

void VelkFakeLoadingScreen::gifDidFinish() {
    const auto unlock = itemText(*screenData(), "unLockScreenItemId");
    const auto model = VelkApplication::shared();
    const auto navigation = navigationController();
    const auto next =
        unlock ? model->handleTapToLoad(model->getScreenDataByItemId(*unlock), nullptr, navigation) : nullptr;
    if (next == nullptr) {
        // Nothing follows: once the user has read why, the bars come back and the screen gives
        // way to the one it was opened from, instead of leaving a last frame with no way out.
        VelkAlertView::make("Error", "Unlock screen wasn't found",
                            VelkAlertView::Actions{{[weak = std::weak_ptr(self())] {
                                                        if (const auto screen = weak.lock()) {
                                                            screen->leaveWithoutFollower();
                                                        }
                                                    },
                                                    "OK"}})
            ->show();
        return;
    }
    if (navigation == nullptr) {
        return;
    }
    // The next screen measures its usable height when it is first laid out, during the push:
    // the status bar and the bars must be back, and the containers laid out around them, by then.
    handingOver_ = true;
    setNeedsStatusBarAppearanceUpdate();
    showBars(*this);
    if (const auto window = view()->window()) {
        window->layoutIfNeeded();
    }
    replaceOnStack(*this, next);
    gifObserver_.reset();
}

void VelkFakeLoadingScreen::leaveWithoutFollower() {
    showBars(*this);
    const auto navigation = navigationController();
    if (navigation != nullptr && navigation->topViewController().get() == this &&
        navigation->viewControllers().size() > 1) {
        navigation->popViewController(true);
    }
}

} // namespace harrowmere
