#pragma once

#include "foundation/VelkViewController.h"
#include "platform/ui/controllers/PageViewController.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/ScrollView.h"

#include <memory>
#include <string>
#include <vector>

namespace harrowmere {

// One picture page of the paged tutorial. The picture, and its loading overlay while it loads,
// fill the page at whatever size the page view gives it.
class TutorialViewController : public platform::ui::ViewController {
public:
    int pageIndex = 0;
    std::shared_ptr<platform::ui::ImageView> picture;

    void viewDidLayoutSubviews() override;
};

// A tutorial on the platform's page view controller: one picture page per child item, then a
// last page that is the "unLockScreenItemId" screen itself. Every completed turn gives a
// full-screen ad its chance. Registered only under its module-qualified name.
class VelkTutorial : public VelkViewController,
                     public platform::ui::PageViewControllerDataSource,
                     public platform::ui::PageViewControllerDelegate,
                     public platform::ui::ScrollViewDelegate {
public:
    static constexpr const char* className = "Harrowmere.VelkTutorial";

    std::shared_ptr<platform::ui::PageViewController> pageViewController;
    std::vector<std::shared_ptr<VelkItem>> pageImages;
    // The picture page built most recently.
    int currentIndex = 0;
    // The follower made when the view loads; taken by the first replacement.
    std::shared_ptr<platform::ui::ViewController> vcToGoTo;

    // The child key of a page's picture on this device.
    static std::string ipadIphone();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // Picture pages 0 to n − 1, the follower at n; nothing elsewhere.
    virtual std::shared_ptr<platform::ui::ViewController> getViewControllerAtIndex(int index);
    void goToNextScreen(const std::shared_ptr<platform::ui::ViewController>& vc);

    std::shared_ptr<platform::ui::ViewController>
    viewControllerBefore(platform::ui::PageViewController&,
                         const std::shared_ptr<platform::ui::ViewController>& page) override;
    std::shared_ptr<platform::ui::ViewController>
    viewControllerAfter(platform::ui::PageViewController&,
                        const std::shared_ptr<platform::ui::ViewController>& page) override;
    void didFinishAnimating(platform::ui::PageViewController&, bool finished,
                            const std::vector<std::shared_ptr<platform::ui::ViewController>>& previousPages,
                            bool completed) override;

    void scrollViewWillBeginDragging(platform::ui::ScrollView&) override;
    void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;

private:
    std::shared_ptr<VelkTutorial> self();
    int pageCount() const { return static_cast<int>(pageImages.size()); }
    // A new controller of the follower screen; none for a follower that is an action, which
    // ran once when the view loaded.
    std::shared_ptr<platform::ui::ViewController> makeFollower();
};

} // namespace harrowmere
