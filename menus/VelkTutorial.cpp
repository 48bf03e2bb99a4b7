/*
 * Builds the tutorial's pages on demand. The page view asks for the neighbour of the page it
 * shows, the two data source methods turn that page into an index, and getViewControllerAtIndex
 * makes a new controller for it, so no page is cached. viewDidLoad has to read the child items
 * first, because their number decides which index is a picture and which is the follower. The
 * follower kept in vcToGoTo is a separate controller from the one that makeFollower creates as a
 * page.
 */
#include "menus/VelkTutorial.h"

#include "foundation/ItemSettings.h"
#include "menus/PageImageLoading.h"
#include "menus/ScreenReplacement.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/Numbers.h"
#include "platform/core/SharedFromThis.h"
#include "platform/ui/views/ImageView.h"
#include "runtime/ScreenChildItemHelper.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkHelper.h"

#include <algorithm>

namespace harrowmere {

namespace ui = platform::ui;

namespace {

bool isActionItem(const VelkItem& item) {
    return std::ranges::find(VelkItem::actionPlugins(), item.itemType) != VelkItem::actionPlugins().end();
}

} // namespace

void TutorialViewController::viewDidLayoutSubviews() {
    // getViewControllerAtIndex asks for the page's view before it assigns the picture, so a layout
    // pass can find none.
    if (picture == nullptr) {
        return;
    }
    picture->setFrame(view()->bounds());
    // The picture's subviews do not follow its size by themselves here; each is stretched again on
    // every layout pass.
    for (const auto& overlay : picture->subviews()) {
        overlay->setFrame(picture->bounds());
    }
}

std::shared_ptr<VelkTutorial> VelkTutorial::self() {
    return platform::sharedFrom(*this);
}

std::string VelkTutorial::ipadIphone() {
    return VelkHelper::isIpad() ? "ipadImageURL" : "iphoneImageURL";
}

void VelkTutorial::viewDidLoad() {
    VelkViewController::viewDidLoad();
    pageImages = ScreenChildItemHelper::getChildItems(*screenData());
    pageViewController =
        std::make_shared<ui::PageViewController>(ui::PageViewControllerTransitionStyle::Scroll,
                                                 ui::PageViewControllerNavigationOrientation::Horizontal);
    pageViewController->setDataSource(self());
    pageViewController->setDelegate(self());
    pageViewController->loadViewIfNeeded();
    // The page view offers its scroll events through its own scroll view, looked for as the first
    // subview once the view is loaded. If that is another kind of view, no delegate is set and
    // paging still works.
    if (const auto& subviews = pageViewController->view()->subviews(); !subviews.empty()) {
        if (const auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(subviews.front())) {
            scroll->setDelegate(self());
        }
    }
    // With no child items index 0 is already the follower's, so the tutorial opens on that screen,
    // or with no page at all if there is none.
    if (const auto first = getViewControllerAtIndex(0)) {
        pageViewController->setViewControllers({first}, ui::PageViewControllerNavigationDirection::Forward,
                                               false);
    }
    pageViewController->view()->setFrame({0, 0, view()->bounds().width(), view()->bounds().height()});
    pageViewController->view()->setBackgroundColor(platform::graphics::colors::white);
    addChild(pageViewController);
    view()->addSubview(pageViewController->view());
    // Closes the containment begun by addChild, after the child's view has joined this one.
    pageViewController->didMove(shared_from_this());
    if (const auto unlock = itemText(*screenData(), "unLockScreenItemId")) {
        const auto model = VelkApplication::shared();
        vcToGoTo =
            model->handleTapToLoad(model->getScreenDataByItemId(*unlock), nullptr, navigationController());
    }
}

void VelkTutorial::viewDidLayoutSubviews() {
    VelkViewController::viewDidLayoutSubviews();
    // The view had no size of its own yet when the pages were made; the follower page is a
    // screen the user goes on working in, so the pages take the screen's size as it is shown.
    if (pageViewController != nullptr) {
        pageViewController->view()->setFrame(view()->bounds());
    }
}

std::shared_ptr<ui::ViewController> VelkTutorial::makeFollower() {
    const auto unlock = itemText(*screenData(), "unLockScreenItemId");
    if (!unlock) {
        return nullptr;
    }
    const auto model = VelkApplication::shared();
    const auto item = model->getScreenDataByItemId(*unlock);
    // An action is carried out by handleTapToLoad itself, so asking for it as a page would run it
    // again each time the user swipes near the end.
    if (isActionItem(*item)) {
        return nullptr;
    }
    return model->handleTapToLoad(item, nullptr, navigationController());
}

std::shared_ptr<ui::ViewController> VelkTutorial::getViewControllerAtIndex(int index) {
    // With three pictures, 0 to 2 give picture pages, 3 gives the follower, and -1 or 4 gives
    // null, which the page view takes as the end in that direction.
    if (index < 0 || index > pageCount()) {
        return nullptr;
    }
    if (index == pageCount()) {
        return makeFollower();
    }
    auto page = std::make_shared<TutorialViewController>();
    const auto pageView = page->view();
    page->picture = std::make_shared<ui::ImageView>(pageView->bounds());
    page->picture->setContentMode(ui::ContentMode::scaleToFill);
    pageView->addSubview(page->picture);
    // An item without a picture for this kind of device hands over an empty text instead of
    // stopping the page from being made.
    loadTutorialPageImage(page->picture,
                          itemText(*pageImages[static_cast<std::size_t>(index)], ipadIphone()).value_or(""),
                          true);
    page->pageIndex = index;
    // Records the page built, which need not be the one on show: the page view may ask for a
    // neighbour in advance. The follower's branch returns earlier and leaves the value alone.
    currentIndex = index;
    return page;
}

std::shared_ptr<ui::ViewController>
VelkTutorial::viewControllerBefore(ui::PageViewController&, const std::shared_ptr<ui::ViewController>& page) {
    const auto* picture = dynamic_cast<const TutorialViewController*>(page.get());
    // Back from the follower page is the last picture page.
    const int index = picture != nullptr ? picture->pageIndex : pageCount();
    // With three pictures the follower counts as 3 and gets page 2 before it; page 0 has nothing
    // before it.
    return index == 0 ? nullptr : getViewControllerAtIndex(index - 1);
}

std::shared_ptr<ui::ViewController>
VelkTutorial::viewControllerAfter(ui::PageViewController&, const std::shared_ptr<ui::ViewController>& page) {
    const auto* picture = dynamic_cast<const TutorialViewController*>(page.get());
    if (picture == nullptr) {
        platform::consoleLine("go to next screen from swipe");
        return nullptr;
    }
    // From the last picture, index 2 of three, this asks for index 3 and so gets the follower.
    return getViewControllerAtIndex(picture->pageIndex + 1);
}

void VelkTutorial::didFinishAnimating(ui::PageViewController&, bool /*finished*/,
                                      const std::vector<std::shared_ptr<ui::ViewController>>& previousPages,
                                      bool completed) {
    // A swipe that springs back to the same page is not a turn and gives no ad attempt.
    if (!completed) {
        return;
    }
    if (!previousPages.empty() &&
        dynamic_cast<const TutorialViewController*>(previousPages.front().get()) == nullptr) {
        platform::consoleLine("go to next screen from finished animating");
    }
    // Cleared before the attempt, so that a completion set earlier is not still in place for this
    // one.
    setTriedToDisplayInterstitialCompletion(nullptr);
    loadInterstitial();
}

void VelkTutorial::scrollViewWillBeginDragging(ui::ScrollView&) {
    platform::consoleLine("draggin began");
}

void VelkTutorial::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (currentIndex != pageCount()) {
        return;
    }
    const double offset = scrollView.contentOffset().x;
    const double width = scrollView.contentSize().width;
    platform::consoleLine("scrollview.contentOffset.x " + platform::numberText(offset));
    platform::consoleLine("Content size - offset: " + platform::numberText(width - offset));
    if (width - 2 * offset < 200 && vcToGoTo != nullptr) {
        // The rule holds for every later scroll event too; the follower is pushed once.
        goToNextScreen(std::exchange(vcToGoTo, nullptr));
    }
}

void VelkTutorial::goToNextScreen(const std::shared_ptr<ui::ViewController>& vc) {
    if (vc == nullptr) {
        return;
    }
    showBars(*this);
    replaceOnStack(*this, vc);
}

} // namespace harrowmere
