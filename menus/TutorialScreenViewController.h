#pragma once

#include "foundation/VelkViewController.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/PageControl.h"
#include "platform/ui/views/ScrollView.h"
#include "runtime/TutorialSplashScreen.h"

#include <memory>
#include <string>
#include <vector>

namespace harrowmere {

// Full-screen tutorial pictures in a paging row, with a page indicator, invisible left and
// right tap zones and "Done" on the last page. Pulling more than 85 points past the settled
// last page, or "Done", finishes it: a pushed tutorial gives its place on the stack to its
// "unLockScreenItemId" screen; the launch splash records "tutorialDisplayed" and hands the key
// window back to the root interface; a splash without pages does so at once.
class TutorialScreenViewController : public VelkViewController,
                                     public TutorialSplashScreen,
                                     public platform::ui::ScrollViewDelegate {
public:
    static constexpr double overscrollToFinish = 85;
    static constexpr double bannerHeight = 55;

    std::string unLockScreenNickname;
    std::string navBarTitleText;
    std::vector<std::string> iphoneImageURLs;
    std::vector<std::string> ipadImageURLs;
    std::vector<std::string> tutorialImages;
    std::vector<std::shared_ptr<VelkItem>> childItems;
    std::shared_ptr<platform::ui::ScrollView> scrollTutorial = std::make_shared<platform::ui::ScrollView>();
    std::shared_ptr<platform::ui::PageControl> pageControl = std::make_shared<platform::ui::PageControl>();
    double lastPage = 0;
    // Extra height of the tap zones under a navigation bar.
    double offset = 0;
    bool firstRun = true;
    // The last settle ended on the last page.
    bool firstToLastScreen = false;
    // Horizontal offset at the last settle; the overscroll rule measures from it.
    double contentOffset = 0;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // The pages cover the whole screen; finishing shows the bar again for the next screen.
    bool prefersNavigationBarHidden() const override { return true; }

    virtual void layoutTutorialPages();
    virtual void goToNextScreen();
    virtual void scrollLeft(platform::ui::Button& sender);
    virtual void scrollRight(platform::ui::Button& sender);
    virtual void setUpTutorialScrollView();
    virtual void loadTutorialItems();

    void scrollViewDidEndDecelerating(platform::ui::ScrollView& scrollView) override;
    void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(platform::ui::ScrollView& scrollView) override;

    // "Done", or a pull past the last page.
    void finish();

private:
    std::shared_ptr<TutorialScreenViewController> self();
    void addPage(std::size_t index, double width, double height);
    void scrollToTag(const platform::ui::Button& sender);

    // One pull finishes at most once: the rule fires on every scroll event of the pull.
    bool finishedThisPull_ = false;
};

} // namespace harrowmere
