/*
 * Runs a stack of screens and records one transition entry for each push, so that a pop can play
 * the matching reverse. A push hands screens with a special transition to
 * VelkTransitionAnimationType and leaves the others to the platform's animation; a pop consumes
 * the top entry and may start an ad attempt on the revealed screen. willShow prepares orientation,
 * bar, banner and favourites button for the coming screen. A refresh passes through refresh,
 * reloadApplication and finishedLoadingData in that order, with isRefreshing set from the first to
 * the last. The hasNotificationBanner flag ties showing and hiding the banner together.
 */
#include "foundation/VelkNavigationController.h"

#include "foundation/AssetImage.h"
#include "foundation/AudioManager.h"
#include "foundation/BackNavigationRateSwap.h"
#include "foundation/FavoritesBarButton.h"
#include "foundation/FreeFormScreen.h"
#include "foundation/ImageViewLoading.h"
#include "foundation/ItemSettings.h"
#include "foundation/UI.h"
#include "foundation/VelkTransitionTypes.h"
#include "foundation/VelkWindow.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SharedFromThis.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/Device.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/events/Animation.h"
#include "platform/ui/views/BarButtonItem.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/NavigationBar.h"
#include "platform/ui/views/NavigationItem.h"
#include "runtime/AdSettings.h"
#include "runtime/JSONManager.h"
#include "runtime/TutorialSplashScreen.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkHelper.h"
#include "runtime/VelkNetworkManager.h"

#include <algorithm>

namespace harrowmere {
namespace {

using platform::graphics::Rect;
using platform::ui::ViewController;

constexpr const char* noConnectionText = "NO INTERNET CONNECTION";
constexpr const char* closeBannerAsset = "closeNotificationBanner";
constexpr double noConnectionFontSizeTablet = 20;
constexpr double noConnectionFontSizePhone = 18;
constexpr double closeButtonWidthShare = 0.05;
constexpr double notificationBannerAlpha = 0.7;
// The banner comes to rest below the bar and the status bar.
constexpr double statusBarHeight = platform::ui::Window::statusBarHeight;

// The pointer is owned by the shared application model, which reloadApplication replaces, so use
// it at once and do not store it. Null when there are no themes.
const VelkTheme* firstTheme() {
    const auto& themes = VelkApplication::shared()->themes;
    return themes.empty() ? nullptr : themes.front().get();
}

// The banner is made without a frame because the bar's size is not known yet;
// showInternetNotification sets it at each showing.
std::shared_ptr<platform::ui::View> makeNotificationBanner() {
    auto banner = std::make_shared<platform::ui::View>();
    banner->setBackgroundColor(platform::graphics::colors::gray);
    banner->setAlpha(notificationBannerAlpha);
    return banner;
}

// A free-form screen turns the device to landscape when its item holds "isLandscape" as text,
// whatever the text says.
bool wantsLandscape(const ViewController& controller) {
    // Two casts are needed: the first gives access to the item, the second tests the kind of
    // screen. The null test comes first, so other controllers never reach the item.
    const auto* screen = dynamic_cast<const VelkViewController*>(&controller);
    return screen != nullptr && dynamic_cast<const FreeFormScreen*>(&controller) != nullptr &&
           itemText(*screen->screenData(), "isLandscape").has_value();
}

} // namespace

VelkNavigationController::VelkNavigationController() : notificationBanner(makeNotificationBanner()) {}

VelkNavigationController::~VelkNavigationController() = default;

// Needs an owning shared_ptr, so it cannot be used in the constructor.
std::shared_ptr<VelkNavigationController> VelkNavigationController::self() {
    return platform::sharedFrom(*this);
}

// The view

void VelkNavigationController::viewDidLoad() {
    NavigationController::viewDidLoad();
    setDelegate(std::weak_ptr<platform::ui::NavigationControllerDelegate>(self()));
    navigationBar()->setTintColor(platform::graphics::colors::black);
    applyThemeBackground();
}

void VelkNavigationController::applyThemeBackground() {
    // Without a theme the view keeps the platform's background.
    const auto* theme = firstTheme();
    if (theme == nullptr) {
        return;
    }
    // The colour is set even when the theme has no image, and it shows until the image has loaded.
    view()->setBackgroundColor(theme->backgroundColor);
    if (!theme->smallBackgroundImageUrl) {
        return;
    }
    themeBackground_ = std::make_shared<platform::ui::ImageView>(themeBackgroundFrame());
    velk_setImageAsync(themeBackground_, *theme->smallBackgroundImageUrl);
    // Index 0 puts the image behind the views of the screens.
    view()->insertSubview(themeBackground_, 0);
}

void VelkNavigationController::viewDidLayoutSubviews() {
    NavigationController::viewDidLayoutSubviews();
    if (themeBackground_) {
        themeBackground_->setFrame(themeBackgroundFrame());
    }
}

// The view must be loaded, since viewIfLoaded is dereferenced without a test. With a view at y 0,
// a bar of 44 and a status bar of 20, the top is 64; a usable height of 600 then leaves 536. A
// usable height of 50 would give -14, which is raised to 0.
Rect VelkNavigationController::themeBackgroundFrame() const {
    const auto& shown = *viewIfLoaded();
    const Rect viewFrame = shown.frame();
    const double top = viewFrame.origin.y + navigationBar()->frame().height() + statusBarHeight;
    const double bottom = VelkApplication::shared()->usableHeight(shown.bounds().height());
    return {viewFrame.origin.x, top, viewFrame.width(), std::max(0.0, bottom - top)};
}

// Push and pop

void VelkNavigationController::pushViewController(const std::shared_ptr<ViewController>& controller,
                                                  bool animated) {
    const auto screen = std::dynamic_pointer_cast<VelkViewController>(controller);
    // Other controllers get an entry too. Without it a later pop would take the entry of the
    // screen beneath and play the wrong transition.
    if (screen == nullptr) {
        NavigationController::pushViewController(controller, animated);
        transitions_.transitionStack.push_back(VelkTransitionTypes::normal);
        return;
    }
    // animatePush reads its type from here, so this must be set before the call; it is back to
    // normal afterwards.
    transitions_.pendingTransitionType = screen->transitionType();
    // The type none also takes this branch and is pushed without animation, while normal gets the
    // platform's own. animatePush records its own entry, so none is added here.
    if (transitions_.pendingTransitionType != VelkTransitionTypes::normal) {
        VelkTransitionAnimationType::animatePush(*view(), *this, controller, transitions_);
    } else {
        NavigationController::pushViewController(controller, true);
        transitions_.transitionStack.push_back(VelkTransitionTypes::normal);
    }
    // Must follow the push, because the check for the root screen looks at the top of the stack.
    addRefreshButtonToRootScreen(*screen);
}

void VelkNavigationController::addRefreshButtonToRootScreen(VelkViewController& screen) {
    // Top and front are the same controller only when the pushed screen is the bottom one.
    if (viewControllers().empty() || topViewController() != viewControllers().front()) {
        return;
    }
    const auto& tabs = VelkApplication::shared()->tabs;
    // With tabs, only the first tab's home item gets the button. Without tabs the bottom screen of
    // the stack gets it whatever its item.
    if (!tabs.empty() && tabs.front()->homescreenItemId != screen.screenData()->itemId) {
        return;
    }
    // The button belongs to a screen that this controller holds, so a strong reference in its
    // action would form a cycle and keep both alive.
    screen.navigationItem()->setLeftBarButtonItem(std::make_shared<platform::ui::BarButtonItem>(
        platform::ui::SystemItem::Refresh, [weakSelf = std::weak_ptr(self())](platform::ui::BarButtonItem&) {
            if (const auto navigation = weakSelf.lock()) {
                navigation->refresh();
            }
        }));
}

std::shared_ptr<ViewController> VelkNavigationController::popViewController(bool /*animated*/) {
    bool animatesPop = true;
    auto& entries = transitions_.transitionStack;
    // With no entry left the pop falls back to the platform's animation.
    if (!entries.empty()) {
        if (entries.back() == VelkTransitionTypes::normal) {
            entries.pop_back();
        } else {
            // animatePop removes the entry itself, so each branch takes exactly one off the stack.
            // It has to run before the real pop, and the platform's animation is turned off so
            // that the two do not play together.
            VelkTransitionAnimationType::animatePop(*view(), transitions_);
            animatesPop = false;
        }
    }
    auto popped = NavigationController::popViewController(animatesPop);
    // Read before startBackNavigationAd swaps in the back rate.
    previousRate = BackNavigationRateSwap::rateToRestore();

    const auto revealed = topViewController();
    // After the pop the top controller is the revealed one. The casts here and below give null for
    // a null pointer, so a missing top controller is simply passed over. Without a back rate no ad
    // attempt starts.
    if (const auto screen = std::dynamic_pointer_cast<VelkViewController>(revealed)) {
        if (const auto backRate = AdSettings::shared().backIntRate) {
            startBackNavigationAd(*screen, *backRate);
        }
    }
    if (auto* freeForm = dynamic_cast<FreeFormScreen*>(revealed.get())) {
        freeForm->unarchiveAndSetUp();
    }
    return popped;
}

// Delegate, flag and completion are all in place before the load starts, so that an early answer
// finds them.
void VelkNavigationController::startBackNavigationAd(VelkViewController& screen, double backRate) {
    screen.setDelegate(std::weak_ptr<VelkViewControllerDelegate>(self()));
    onBackShow = true;
    // The capture calls begin as the lambda is created, so the back rate already applies when
    // loadInterstitial runs. The lambda keeps the swap alive until the completion ends it.
    screen.setTriedToDisplayInterstitialCompletion(
        [swap = BackNavigationRateSwap::begin(backRate)] { swap->end(); });
    screen.loadInterstitial();
}

void VelkNavigationController::triedToDisplayInterstitialWithSuccess(bool /*success*/) {
    // Clears only the flag; the rate is put back by the completion set in startBackNavigationAd.
    onBackShow = false;
}

// Orientation

bool VelkNavigationController::shouldAutorotate() const {
    // Without a visible controller the three orientation methods answer for themselves: rotation
    // is allowed, but only portrait is supported and preferred.
    const auto visible = visibleViewController();
    return visible ? visible->shouldAutorotate() : true;
}

platform::ui::InterfaceOrientationMask VelkNavigationController::supportedInterfaceOrientations() const {
    const auto visible = visibleViewController();
    return visible ? visible->supportedInterfaceOrientations()
                   : platform::ui::InterfaceOrientationMask::portrait();
}

platform::ui::InterfaceOrientation
VelkNavigationController::preferredInterfaceOrientationForPresentation() const {
    const auto visible = visibleViewController();
    return visible ? visible->preferredInterfaceOrientationForPresentation()
                   : platform::ui::InterfaceOrientation::Portrait;
}

// Refresh

void VelkNavigationController::refresh() {
    // Set before the notification is posted, so that observers reading the flag already see a
    // refresh.
    isRefreshing = true;
    platform::NotificationCenter::defaultCenter().post(willRefreshNotification);
    AudioManager::shared()->stopAll();
    // The fade's completion keeps this controller alive until the reload has started.
    UI::shared().fadeInLoadingScreen([navigation = self()] { navigation->reloadApplication(); });
}

void VelkNavigationController::reloadApplication() {
    // The empty model goes in before the download starts, so that nothing loaded lands in the old
    // one.
    VelkApplication::setShared(std::make_shared<VelkApplication>());
    JSONManager& loader = JSONManager::defaultManager();
    loader.loadDataFromDataURL();
    loader.setDelegate(std::weak_ptr<JSONManagerDelegate>(self()));
}

// Refreshing lasts until the reloaded interface is in place, so that the screens it replaces
// see a refresh when they go.
void VelkNavigationController::finishedLoadingData() {
    isRefreshing = false;
    UI::shared().removeLoadingScreen();
}

// Each controller about to be shown

void VelkNavigationController::willShow(platform::ui::NavigationController& /*navigationController*/,
                                        const std::shared_ptr<ViewController>& controller,
                                        bool /*animated*/) {
    platform::ui::Device::current().setOrientation(wantsLandscape(*controller)
                                                       ? platform::ui::DeviceOrientation::LandscapeLeft
                                                       : platform::ui::DeviceOrientation::Portrait);
    // The window turns with the device when the screen about to show supports it.
    if (const auto window = std::dynamic_pointer_cast<platform::ui::Window>(view()->window())) {
        window->attemptRotationToDeviceOrientation();
    }
    updateNavigationBarTraitsForViewController(controller);

    // The connection is tested each time a controller is about to be shown, so a banner that is
    // down goes at the first navigation after the connection returns.
    if (VelkNetworkManager::isConnectedToNetwork()) {
        if (hasNotificationBanner) {
            hideInternetNotification();
        }
    } else {
        // The controller may be gone when the delay ends, hence the weak reference. Several
        // screens shown offline in quick succession each post a block, but
        // showInternetNotification ignores a call while the banner is down.
        platform::RunLoop::main().postAfter(notificationBannerDelay, [weakSelf = std::weak_ptr(self())] {
            if (const auto navigation = weakSelf.lock()) {
                navigation->showInternetNotification();
            }
        });
    }

    const auto screen = std::dynamic_pointer_cast<VelkViewController>(controller);
    if (screen == nullptr || screen->screenData()->itemType == favoritesListScreenType ||
        !favoritesEnabled()) {
        return;
    }
    // The button is made by class name and comes back under a general type. It must be both a bar
    // item, to be placed, and a FavoritesBarButton, to be given its screen; if either cast fails
    // the right side of the bar is left as it was.
    const auto made = platform::ClassRegistry::shared().make(favoritesBarButtonClassName);
    const auto item = std::dynamic_pointer_cast<platform::ui::BarButtonItem>(made);
    auto* favorites = dynamic_cast<FavoritesBarButton*>(made.get());
    if (item == nullptr || favorites == nullptr) {
        return;
    }
    favorites->setScreen(screen);
    favorites->updateFavoriteTint();
    screen->navigationItem()->setRightBarButtonItem(item);
}

void VelkNavigationController::updateNavigationBarTraitsForViewController(
    const std::shared_ptr<ViewController>& controller) {
    const auto screen = std::dynamic_pointer_cast<VelkViewController>(controller);
    if (screen == nullptr) {
        return;
    }
    // Set before the visibility is decided, so a screen that hides the bar still changes its tint.
    navigationBar()->setTintColor(screen->barButtonColor());
    // This branch leaves the window's floating back button alone; the code below handles it for
    // screens that hide the bar.
    if (!screen->prefersNavigationBarHidden()) {
        setNavigationBarHidden(false, false);
        return;
    }
    const auto window =
        std::dynamic_pointer_cast<VelkWindow>(platform::ui::Application::shared().keyWindow());
    // Without a VelkWindow there is nowhere to float a back button, so the bar is left as it is
    // instead of being hidden.
    if (window == nullptr) {
        return;
    }
    // The bar's opacity is only a drawing hint on the platform; hiding it is what shows.
    setNavigationBarHidden(true, false);
    // From here on the bar is hidden, and each path tells the window explicitly to show or drop
    // its button, so none is carried over from the previous screen.
    if (!screen->alwaysShowBackButton()) {
        window->dontShowBackButton();
        return;
    }
    const auto& root = window->rootViewController();
    // When the window's root is a navigation controller, its first child is the bottom screen,
    // which has nothing beneath it to go back to.
    if (root != nullptr && !root->children().empty() && root->children().front() == screen) {
        window->dontShowBackButton();
        return;
    }
    if (dynamic_cast<const TutorialSplashScreen*>(screen.get()) != nullptr) {
        window->dontShowBackButton();
        return;
    }
    window->showBackButtonWithColor(screen->leftBarButtonColor());
}

// The no-connection banner

void VelkNavigationController::showInternetNotification() {
    const auto& bar = navigationBar();
    const auto barSuperview = bar->superview();
    // The bar must be in a view hierarchy, because the banner becomes its sibling.
    if (barSuperview == nullptr || hasNotificationBanner) {
        return;
    }
    // Set before the slide starts, so that a second call during the animation returns early.
    hasNotificationBanner = true;
    const double width = bar->frame().width();
    const double height = bar->frame().height();
    // The banner starts with the bar's size at y 0 and is inserted below the bar in drawing order,
    // so it emerges from behind it. With a bar of 44 and a status bar of 20 it stops at y 64.
    notificationBanner->setFrame({0, 0, width, height});
    barSuperview->insertSubviewBelow(notificationBanner, bar);
    // The animation block captures locals by reference and so must run before this method returns.
    // The completion runs later and holds only a weak reference.
    platform::ui::animate(
        notificationBannerSlideDuration,
        [&] {
            notificationBanner->setFrame({0, height + statusBarHeight, width, height});
        },
        [weakSelf = std::weak_ptr(self())](bool) {
            if (const auto navigation = weakSelf.lock()) {
                navigation->fillNotificationBanner();
            }
        });
}

void VelkNavigationController::fillNotificationBanner() {
    const auto& banner = notificationBanner;
    auto label = std::make_shared<platform::ui::Label>(banner->bounds());
    label->setTextColor(platform::graphics::colors::white);
    label->setTextAlignment(platform::ui::TextAlignment::center);
    label->setBackgroundColor(platform::graphics::colors::clear);
    label->setText(noConnectionText);
    label->setFont(platform::graphics::Font::systemFont(VelkHelper::isIpad() ? noConnectionFontSizeTablet
                                                                             : noConnectionFontSizePhone));

    // The banner's x is 0, so maxX equals its width. A banner of 400 by 44 gives a side of 20 and
    // a button at x 360, y 12: centred vertically, with one button width free at the right.
    const Rect frame = banner->frame();
    const double side = frame.width() * closeButtonWidthShare;
    auto close = std::make_shared<platform::ui::Button>(
        Rect{frame.maxX() - 2 * side, frame.height() / 2 - side / 2, side, side});
    close->setImage(assetImage(closeBannerAsset), platform::ui::controlState::Normal);
    close->imageView()->setContentMode(platform::ui::ContentMode::scaleAspectFit);
    close->addTarget(self(), &VelkNavigationController::hideInternetNotification,
                     platform::ui::controlEvent::TouchUpInside);

    banner->addSubview(label);
    // Added after the label, which fills the whole banner, so that the button lies on top and
    // receives the touches.
    banner->addSubview(close);
}

// Called by willShow when the connection is back and by the close button. After a close by hand,
// the next screen shown offline brings the banner down again.
void VelkNavigationController::hideInternetNotification() {
    if (navigationBar()->superview() == nullptr || !hasNotificationBanner) {
        return;
    }
    hasNotificationBanner = false;
    // The same distance the banner came down, so with an unchanged bar height it returns to y 0,
    // behind the bar.
    const double distance = navigationBar()->frame().height() + statusBarHeight;
    platform::ui::animate(
        notificationBannerSlideDuration,
        [&] {
            Rect frame = notificationBanner->frame();
            frame.origin.y -= distance;
            notificationBanner->setFrame(frame);
        },
        // A banner shown again while it was sliding up stays.
        [weakSelf = std::weak_ptr(self())](bool) {
            if (const auto navigation = weakSelf.lock(); navigation && !navigation->hasNotificationBanner) {
                navigation->notificationBanner->removeFromSuperview();
            }
        });
}

} // namespace harrowmere
