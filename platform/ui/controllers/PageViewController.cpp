/*
 * Turns pages inside a paging scroll view whose content is three page lengths long, the current
 * page resting in the middle slot. Each layout pass of the scroll view leads to scrolled(), which
 * fetches a neighbour once the offset leaves the middle and, when the scroll view rests, ends the
 * turn through finishTurn or abandonTurn. Both clear the state of the turn (the neighbours, the
 * asked flags and the announcement) through dropNeighbours. setViewControllers clears it the same
 * way, then swaps the page directly without scrolling.
 */
#include "platform/ui/controllers/PageViewController.h"

#include "platform/core/SharedFromThis.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/views/ContainerView.h"
#include "platform/ui/views/ScrollView.h"

#include <cmath>
#include <utility>

namespace platform::ui {

namespace {
// Offsets this close to a page boundary are on it.
constexpr double onPage = 0.5;
} // namespace

// Every change of the content offset asks for a layout pass; the pages follow the scroll
// view from there, whoever is its delegate.
class PageViewController::PageScrollView : public ScrollView {
public:
    explicit PageScrollView(std::function<void()> onLayout) : onLayout_(std::move(onLayout)) {}

    void layoutSubviews() override {
        // The base class lays out first, so the handler reads the offset and bounds as that pass
        // leaves them.
        ScrollView::layoutSubviews();
        onLayout_();
    }

private:
    std::function<void()> onLayout_;
};

PageViewController::PageViewController(PageViewControllerTransitionStyle style,
                                       PageViewControllerNavigationOrientation orientation)
    : style_(style), orientation_(orientation) {}

PageViewController::~PageViewController() = default;

// scrollView_ is made in loadView, so asking for it loads the whole view.
const std::shared_ptr<ScrollView>& PageViewController::scrollView() {
    loadViewIfNeeded();
    return scrollView_;
}

void PageViewController::loadView() {
    // The handlers hold the controller weakly: it owns the views that keep them, and a strong
    // capture would form a cycle.
    const auto weakSelf = platform::weakFrom(*this);
    auto container = std::make_shared<ContainerView>(Screen::main().bounds());
    scrollView_ = std::make_shared<PageScrollView>([weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->scrolled();
        }
    });
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setFrame(container->bounds());
    container->setLayoutHandler([weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->scrollView_->setFrame(self->viewIfLoaded()->bounds());
            // The pages take the size the view is given, also after they were placed at another.
            if (self->scrollView_->bounds().size != self->placedSize_) {
                // Only a changed size gets here. Centring on every layout pass would pull the
                // offset back to the middle and undo a drag in progress.
                self->centrePages();
            }
        }
    });
    container->addSubview(scrollView_);
    setView(container);
    centrePages();
}

void PageViewController::setViewControllers(const Pages& pages, PageViewControllerNavigationDirection, bool,
                                            std::function<void(bool)> completion) {
    // An empty list leaves the current page in place and does not call the completion.
    if (pages.empty()) {
        return;
    }
    // A turn under way is undone first. If the page to show is one of its neighbours, it is
    // detached here and adopted afresh below.
    dropNeighbours();
    const auto next = pages.front();
    const auto previous = pages_.empty() ? nullptr : pages_.front();
    if (next != previous) {
        const auto self = shared_from_this();
        // Read once, so that each appearance transition begun below also gets its end.
        const bool shown = isAppearing() && isViewLoaded();
        addChild(next);
        if (shown) {
            if (previous) {
                previous->beginAppearanceTransition(false, false);
            }
            next->beginAppearanceTransition(true, false);
        }
        // Set before centrePages, which places whatever pages_ holds in the middle slot.
        pages_ = {next};
        if (isViewLoaded()) {
            if (previous && previous->viewIfLoaded()) {
                previous->viewIfLoaded()->removeFromSuperview();
            }
            centrePages();
            next->view()->layoutIfNeeded();
        }
        if (shown) {
            if (previous) {
                previous->endAppearanceTransition();
            }
            next->endAppearanceTransition();
        }
        // The old page leaves its parent only after its disappearance has ended.
        if (previous) {
            previous->willMove(nullptr);
            previous->removeFromParent();
        }
        next->didMove(self);
    }
    if (completion) {
        completion(true);
    }
}

// Only the current page counts as shown, and only while its view is in the scroll view. Neighbours
// are left out, as the turn itself runs their appearance callbacks.
std::vector<std::shared_ptr<ViewController>> PageViewController::childrenShown() const {
    if (pages_.empty() || !scrollView_ || !pages_.front()->viewIfLoaded() ||
        pages_.front()->viewIfLoaded()->superview() != scrollView_) {
        return {};
    }
    return pages_;
}

// Reads scrollView_ unchecked, so it may be called only once the view is loaded.
double PageViewController::pageLength() const {
    return orientation_ == PageViewControllerNavigationOrientation::Horizontal
               ? scrollView_->bounds().width()
               : scrollView_->bounds().height();
}

double PageViewController::offsetAlongPages() const {
    return orientation_ == PageViewControllerNavigationOrientation::Horizontal
               ? scrollView_->contentOffset().x
               : scrollView_->contentOffset().y;
}

void PageViewController::setOffsetAlongPages(double offset) {
    scrollView_->setContentOffset(orientation_ == PageViewControllerNavigationOrientation::Horizontal
                                      ? graphics::Point{offset, 0}
                                      : graphics::Point{0, offset});
}

// Slots are 0 before, 1 current and 2 after: with pages 320 wide, slot 2 starts at x = 640. Asking
// for the page's view loads it if needed, and a view already in the scroll view is only moved.
void PageViewController::placePage(const std::shared_ptr<ViewController>& page, double pageIndex) {
    const auto pageView = page->view();
    const graphics::Size size = scrollView_->bounds().size;
    pageView->setFrame(orientation_ == PageViewControllerNavigationOrientation::Horizontal
                           ? graphics::Rect{pageIndex * size.width, 0, size.width, size.height}
                           : graphics::Rect{0, pageIndex * size.height, size.width, size.height});
    if (pageView->superview() != scrollView_) {
        scrollView_->addSubview(pageView);
    }
}

void PageViewController::centrePages() {
    const graphics::Size size = scrollView_->bounds().size;
    // Recorded before the content changes, so that a layout pass caused by the calls below finds
    // the sizes equal and does not centre again.
    placedSize_ = size;
    scrollView_->setContentSize(orientation_ == PageViewControllerNavigationOrientation::Horizontal
                                    ? graphics::Size{3 * size.width, size.height}
                                    : graphics::Size{size.width, 3 * size.height});
    if (!pages_.empty()) {
        placePage(pages_.front(), 1);
    }
    setOffsetAlongPages(pageLength());
}

void PageViewController::scrolled() {
    const double length = pageLength();
    // With a length of zero the boundaries of all three slots coincide, and a resting offset of 0
    // would pass for a completed turn.
    if (length <= 0 || pages_.empty()) {
        return;
    }
    // After a resize the offset still refers to slots of the old size, so it is not compared with
    // the new length.
    if (scrollView_->bounds().size != placedSize_) {
        centrePages();
        return;
    }
    const double offset = offsetAlongPages();
    // With pages 320 long the middle rests at 320: beyond 320.5 the page after is fetched, below
    // 319.5 the page before. This also happens during the drag, so the page is there to be seen.
    if (offset > length + onPage) {
        prepareNeighbour(Side::After);
    } else if (offset < length - onPage) {
        prepareNeighbour(Side::Before);
    }
    if (scrollView_->isDragging() || scrollView_->isDecelerating()) {
        return;
    }
    // For the same pages, a turn is complete from 639.5 upwards or from 0.5 downwards, provided
    // that side has a page. Resting at 640 without one leads to the branch that scrolls back.
    if (after_ && offset >= 2 * length - onPage) {
        finishTurn(Side::After);
    } else if (before_ && offset <= onPage) {
        finishTurn(Side::Before);
    } else if (std::abs(offset - length) > onPage) {
        // At rest where there is no page: back to the current one, which ends the turn.
        setOffsetAlongPages(length);
    } else {
        abandonTurn();
    }
}

void PageViewController::prepareNeighbour(Side side) {
    bool& asked = side == Side::After ? askedAfter_ : askedBefore_;
    const auto source = dataSource();
    if (asked || !source) {
        return;
    }
    // Set before the data source is asked, so that an answer of no page is remembered too and the
    // question is not repeated on every scroll step. dropNeighbours clears it.
    asked = true;
    const auto current = pages_.front();
    auto page = side == Side::After ? source->viewControllerAfter(*this, current)
                                    : source->viewControllerBefore(*this, current);
    // The current page cannot be its own neighbour: placing it there would take its view out of
    // the middle slot.
    if (!page || page == current) {
        return;
    }
    addChild(page);
    placePage(page, side == Side::After ? 2 : 0);
    (side == Side::After ? after_ : before_) = page;
    // Dragging one way and then the other can bring in both neighbours, but the delegate hears of
    // one turn.
    if (!turnAnnounced_) {
        turnAnnounced_ = true;
        if (const auto listener = delegate()) {
            listener->willTransitionTo(*this, {page});
        }
    }
    // These transitions stay open while the user drags; finishTurn ends them, while abandonTurn
    // and dropNeighbours reverse them.
    if (isAppearing()) {
        page->beginAppearanceTransition(true, true);
        current->beginAppearanceTransition(false, true);
    }
}

void PageViewController::finishTurn(Side side) {
    // Taken out of its member first, so that dropNeighbours discards only the page on the opposite
    // side.
    const auto next = std::exchange(side == Side::After ? after_ : before_, nullptr);
    const auto previous = pages_.front();
    pages_ = {next};
    dropNeighbours();
    if (previous->viewIfLoaded()) {
        previous->viewIfLoaded()->removeFromSuperview();
    }
    // The page and the offset move back by the same distance, for example both from 640 to 320, so
    // the picture on screen stays still.
    placePage(next, 1);
    setOffsetAlongPages(pageLength());
    if (isAppearing()) {
        next->endAppearanceTransition();
        previous->endAppearanceTransition();
    }
    previous->willMove(nullptr);
    previous->removeFromParent();
    next->didMove(shared_from_this());
    if (const auto listener = delegate()) {
        listener->didFinishAnimating(*this, true, {previous}, true);
    }
}

void PageViewController::abandonTurn() {
    // Both are read before dropNeighbours clears them. A rest in the middle without any turn finds
    // them false and notifies nobody.
    const bool announced = turnAnnounced_;
    const bool hadNeighbour = before_ || after_;
    dropNeighbours();
    const auto current = pages_.front();
    // The current page was told it was disappearing when the neighbour came in, so it now gets a
    // full appearance to restore its state.
    if (hadNeighbour && isAppearing()) {
        current->beginAppearanceTransition(true, true);
        current->endAppearanceTransition();
    }
    if (announced) {
        if (const auto listener = delegate()) {
            listener->didFinishAnimating(*this, true, {current}, false);
        }
    }
}

void PageViewController::dropNeighbours() {
    for (auto* neighbour : {&before_, &after_}) {
        const auto page = std::exchange(*neighbour, nullptr);
        if (!page) {
            continue;
        }
        // A neighbour that had begun to appear is taken through a disappearance before its view is
        // removed.
        if (page->isAppearing()) {
            page->beginAppearanceTransition(false, true);
            page->endAppearanceTransition();
        }
        if (page->viewIfLoaded()) {
            page->viewIfLoaded()->removeFromSuperview();
        }
        page->willMove(nullptr);
        page->removeFromParent();
    }
    askedBefore_ = false;
    askedAfter_ = false;
    turnAnnounced_ = false;
}

} // namespace platform::ui
