#pragma once

#include "platform/ui/controllers/ViewController.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {

class PageViewController;
class ScrollView;

enum class PageViewControllerTransitionStyle { PageCurl, Scroll };
enum class PageViewControllerNavigationOrientation { Horizontal, Vertical };
enum class PageViewControllerNavigationDirection { Forward, Reverse };

class PageViewControllerDataSource {
public:
    // Nothing when there is no page on that side.
    virtual std::shared_ptr<ViewController>
    viewControllerBefore(PageViewController& pageViewController,
                         const std::shared_ptr<ViewController>& page) = 0;
    virtual std::shared_ptr<ViewController>
    viewControllerAfter(PageViewController& pageViewController,
                        const std::shared_ptr<ViewController>& page) = 0;

protected:
    ~PageViewControllerDataSource() = default;
};

class PageViewControllerDelegate {
public:
    virtual void willTransitionTo(PageViewController& /*pageViewController*/,
                                  const std::vector<std::shared_ptr<ViewController>>& /*pendingPages*/) {}
    // After a turn the user started: completed when the new page stayed.
    virtual void didFinishAnimating(PageViewController& /*pageViewController*/, bool /*finished*/,
                                    const std::vector<std::shared_ptr<ViewController>>& /*previousPages*/,
                                    bool /*completed*/) {}

protected:
    ~PageViewControllerDelegate() = default;
};

// Pages turned by dragging. The view's first subview is a paging scroll view three pages
// long with the current page in the middle, as on the platform: a drag asks the data source
// for the page on that side and places it there; when the scroll view comes to rest on it, the
// turn has completed and the content is moved back so that the new page is in the middle.
// The scroll view may have a delegate of its own; the turns do not depend on it.
class PageViewController : public ViewController {
public:
    using Pages = std::vector<std::shared_ptr<ViewController>>;

    PageViewController(PageViewControllerTransitionStyle style,
                       PageViewControllerNavigationOrientation orientation);
    ~PageViewController() override;

    PageViewControllerTransitionStyle transitionStyle() const { return style_; }
    PageViewControllerNavigationOrientation navigationOrientation() const { return orientation_; }

    std::shared_ptr<PageViewControllerDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<PageViewControllerDataSource> source) {
        dataSource_ = std::move(source);
    }
    std::shared_ptr<PageViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PageViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // The page shown (one page for the scroll style).
    const Pages& viewControllers() const { return pages_; }
    // Shows the first of the pages at once; the completion hears true.
    void setViewControllers(const Pages& pages, PageViewControllerNavigationDirection direction,
                            bool animated, std::function<void(bool)> completion = {});

    const std::shared_ptr<ScrollView>& scrollView();

    void loadView() override;

protected:
    std::vector<std::shared_ptr<ViewController>> childrenShown() const override;

private:
    class PageScrollView;
    enum class Side { Before, After };

    void centrePages();
    void scrolled();
    void prepareNeighbour(Side side);
    void finishTurn(Side side);
    void abandonTurn();
    void dropNeighbours();
    void placePage(const std::shared_ptr<ViewController>& page, double pageIndex);
    double pageLength() const;
    double offsetAlongPages() const;
    void setOffsetAlongPages(double offset);

    PageViewControllerTransitionStyle style_;
    PageViewControllerNavigationOrientation orientation_;
    std::weak_ptr<PageViewControllerDataSource> dataSource_;
    std::weak_ptr<PageViewControllerDelegate> delegate_;
    Pages pages_;
    std::shared_ptr<ViewController> before_;
    std::shared_ptr<ViewController> after_;
    bool askedBefore_ = false;
    bool askedAfter_ = false;
    bool turnAnnounced_ = false;
    // The size the pages were last placed at.
    graphics::Size placedSize_;
    std::shared_ptr<ScrollView> scrollView_;
};

} // namespace platform::ui
