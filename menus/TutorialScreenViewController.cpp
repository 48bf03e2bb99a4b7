#include "menus/TutorialScreenViewController.h"

#include "foundation/ItemSettings.h"
#include "menus/PageImageLoading.h"
#include "menus/ScreenReplacement.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SharedFromThis.h"
#include "platform/core/UserDefaults.h"
#include "platform/kits/BannerView.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/NavigationBar.h"
#include "platform/ui/views/TabBar.h"
#include "runtime/AdSettings.h"
#include "runtime/ScreenChildItemHelper.h"
#include "runtime/StoredKeys.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkHelper.h"

#include <cmath>

namespace harrowmere {

namespace ui = platform::ui;
using platform::graphics::Rect;

namespace {

double keyWindowHeight() {
    const auto window = ui::Application::shared().keyWindow();
    return window ? window->bounds().height() : 0;
}

} // namespace

std::shared_ptr<TutorialScreenViewController> TutorialScreenViewController::self() {
    return platform::sharedFrom(*this);
}

void TutorialScreenViewController::viewDidLoad() {
    if (itemText(*screenData(), "showAdBanner") != "1" && bannerView() != nullptr) {
        bannerView()->setHidden(true);
    }
    VelkViewController::viewDidLoad();
    loadTutorialItems();
    navigationItem()->setTitle(navBarTitleText);
    if (const auto navigation = navigationController()) {
        navigation->setNavigationBarHidden(true, false);
    }
}

void TutorialScreenViewController::loadTutorialItems() {
    childItems = ScreenChildItemHelper::getChildItems(*screenData());
    for (const auto& child : childItems) {
        ipadImageURLs.push_back(itemText(*child, "ipadImageURL").value_or(""));
        iphoneImageURLs.push_back(itemText(*child, "iphoneImageURL").value_or(""));
    }
    unLockScreenNickname = itemText(*screenData(), "unLockScreenItemId").value_or("");
    navBarTitleText = itemText(*screenData(), "navBarTitleText").value_or("");
    tutorialImages = VelkHelper::isIpad() ? ipadImageURLs : iphoneImageURLs;
}

void TutorialScreenViewController::viewDidLayoutSubviews() {
    VelkViewController::viewDidLayoutSubviews();
    if (!firstRun) {
        return;
    }
    layoutTutorialPages();
    firstRun = false;
    if (usedAsSplash && tutorialImages.empty()) {
        // A splash without pages could never be finished and would hide the app for good. It
        // finishes once the window has done showing it, not in the middle of that.
        platform::RunLoop::main().post([weak = std::weak_ptr(self())] {
            if (const auto splash = weak.lock()) {
                splash->finish();
            }
        });
    }
}

void TutorialScreenViewController::layoutTutorialPages() {
    if (const auto navigation = navigationController()) {
        offset = navigation->navigationBar()->frame().height() * 1.92;
    }
    setUpTutorialScrollView();
    lastPage = static_cast<double>(tutorialImages.size()) - 1;
    for (std::size_t index = 0; index < tutorialImages.size(); ++index) {
        addPage(index, screenWidth(), screenHeight());
    }
}

void TutorialScreenViewController::addPage(std::size_t index, double width, double height) {
    const auto count = static_cast<int>(tutorialImages.size());
    const int page = static_cast<int>(index);
    const double x = page * width;
    auto image = std::make_shared<ui::ImageView>(Rect(x, 0, width, height));
    image->setContentMode(ui::ContentMode::scaleToFill);
    scrollTutorial->addSubview(image);
    loadTutorialPageImage(image, tutorialImages[index], false);

    const double zoneWidth = width * 10 / 21;
    auto left = std::make_shared<ui::Button>(Rect(x, 0, zoneWidth, height + offset));
    left->setTag(page == 0 ? 0 : page - 1);
    left->setEnabled(page != 0);
    left->addTarget(self(), &TutorialScreenViewController::scrollLeft, ui::controlEvent::TouchUpInside);
    auto right = std::make_shared<ui::Button>(Rect(x + width - zoneWidth, 0, width * 0.4, height + offset));
    right->setTag(page == count - 1 ? count - 1 : page + 1);
    right->setEnabled(page != count - 1);
    right->addTarget(self(), &TutorialScreenViewController::scrollRight, ui::controlEvent::TouchUpInside);
    for (const auto& zone : {left, right}) {
        zone->setBackgroundColor(platform::graphics::colors::clear);
        scrollTutorial->addSubview(zone);
    }
    if (page == count - 1) {
        auto done = std::make_shared<ui::Button>(Rect(x + width - 75, 50, 70, 15));
        done->setTitle("Done", ui::controlState::Normal);
        done->setTitleColor(platform::graphics::colors::white, ui::controlState::Normal);
        done->setBackgroundColor(platform::graphics::colors::clear);
        done->addTarget(self(), &TutorialScreenViewController::finish, ui::controlEvent::TouchUpInside);
        scrollTutorial->addSubview(done);
    }
}

void TutorialScreenViewController::setUpTutorialScrollView() {
    const double width = screenWidth();
    double height = keyWindowHeight();
    if (AdSettings::shared().adsOn && pluginHasAdsEnabled() && bannerView() != nullptr) {
        const auto tabBarController = this->tabBarController();
        const double bannerTop = usedAsSplash || tabBarController == nullptr
                                     ? keyWindowHeight() - bannerHeight
                                     : tabBarController->tabBar()->frame().origin.y - bannerHeight;
        auto frame = bannerView()->frame();
        frame.origin.y = bannerTop;
        bannerView()->setFrame(frame);
        height = bannerTop;
    }
    overrideUsableHeight(height);
    const auto pages = static_cast<double>(tutorialImages.size());
    scrollTutorial->setFrame(Rect(0, 0, width, height));
    scrollTutorial->setContentSize({(width + 1) * pages, height});
    scrollTutorial->setPagingEnabled(true);
    scrollTutorial->setScrollEnabled(true);
    scrollTutorial->setShowsHorizontalScrollIndicator(false);
    scrollTutorial->setShowsVerticalScrollIndicator(false);
    scrollTutorial->setDirectionalLockEnabled(false);
    scrollTutorial->setDelegate(self());
    view()->addSubview(scrollTutorial);
    pageControl->setFrame(Rect(width / 3, height, width / 3, 15));
    pageControl->setNumberOfPages(static_cast<int>(tutorialImages.size()));
    pageControl->setPageIndicatorTintColor(platform::graphics::colors::gray);
    pageControl->setCurrentPageIndicatorTintColor(platform::graphics::colors::white);
    view()->addSubview(pageControl);
}

void TutorialScreenViewController::scrollToTag(const ui::Button& sender) {
    scrollTutorial->setContentOffset({scrollTutorial->frame().width() * sender.tag(), 0}, true);
    pageControl->setCurrentPage(sender.tag());
}

void TutorialScreenViewController::scrollLeft(ui::Button& sender) {
    scrollToTag(sender);
}

void TutorialScreenViewController::scrollRight(ui::Button& sender) {
    scrollToTag(sender);
}

void TutorialScreenViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    const double width = scrollView.frame().width();
    const double page = width > 0 ? std::round(scrollView.contentOffset().x / width) : 0;
    pageControl->setCurrentPage(static_cast<int>(page));
    contentOffset = scrollView.contentOffset().x;
    firstToLastScreen = page == lastPage;
    if (AdSettings::shared().showOnTutorialSwipe) {
        setTriedToDisplayInterstitialCompletion(nullptr);
        loadInterstitial();
    }
}

void TutorialScreenViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    finishedThisPull_ = false;
}

void TutorialScreenViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (!firstToLastScreen && childItems.size() != 1) {
        return;
    }
    if (scrollView.contentOffset().x - contentOffset > overscrollToFinish && !finishedThisPull_) {
        finishedThisPull_ = true;
        finish();
    }
}

void TutorialScreenViewController::finish() {
    if (!usedAsSplash) {
        goToNextScreen();
        return;
    }
    platform::UserDefaults::standard().set(storedKeys::tutorialDisplayed, true);
    if (const auto window = ui::Application::shared().keyWindow()) {
        window->setRootViewController(VelkApplication::shared()->rootNav);
    }
}

void TutorialScreenViewController::goToNextScreen() {
    platform::consoleLine("nextScreen" + unLockScreenNickname);
    const auto model = VelkApplication::shared();
    const auto navigation = navigationController();
    const auto next =
        model->handleTapToLoad(model->getScreenDataByItemId(unLockScreenNickname), nullptr, navigation);
    showBars(*this);
    if (next == nullptr) {
        // Nowhere to go on to: back where the user came from, rather than a dead end without
        // bars or a back button.
        leaveStack(*this);
        return;
    }
    replaceOnStack(*this, next);
}

} // namespace harrowmere
