#pragma once

#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/events/Transition.h"

#include <memory>
#include <utility>
#include <vector>

namespace platform::ui {

class NavigationBar;
class NavigationController;

// Told about every controller the navigation controller shows, the root included: before it
// appears and after its transition has ended.
class NavigationControllerDelegate {
public:
    virtual void willShow(NavigationController& /*navigationController*/,
                          const std::shared_ptr<ViewController>& /*controller*/, bool /*animated*/) {}
    virtual void didShow(NavigationController& /*navigationController*/,
                         const std::shared_ptr<ViewController>& /*controller*/, bool /*animated*/) {}

protected:
    ~NavigationControllerDelegate() = default;
};

// A stack of controllers under a navigation bar. Only the top controller's view is in the
// navigation controller's view: covered entries are out of the window, so nothing of theirs
// is visible or tappable. While the navigation controller is shown, pushes and pops run the
// appearance callbacks in the platform's order; an animated change ends after
// transitionDuration on the run loop's clock, and a new change first ends the running one.
//
// Push and pop are virtual; a subclass that overrides them reaches the platform's versions
// as NavigationController::pushViewController and NavigationController::popViewController.
class NavigationController : public ViewController {
public:
    static constexpr double transitionDuration = 0.35;
    static constexpr double barHeight = 44;

    NavigationController();
    ~NavigationController() override;

    // A navigation controller of the given class whose root goes through its own push, as a
    // root given at creation does on the platform.
    template <class Navigation = NavigationController, class... Arguments>
    static std::shared_ptr<Navigation> withRoot(std::shared_ptr<ViewController> root,
                                                Arguments&&... arguments) {
        auto navigation = std::make_shared<Navigation>(std::forward<Arguments>(arguments)...);
        navigation->pushViewController(std::move(root), false);
        return navigation;
    }

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    virtual void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);
    std::shared_ptr<ViewController> topViewController() const;
    // The controller presented over the navigation controller, else the top controller.
    std::shared_ptr<ViewController> visibleViewController() const;

    // A controller already on the stack is not pushed again.
    virtual void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    // The popped controller; nothing, and no change, with only the root on the stack.
    virtual std::shared_ptr<ViewController> popViewController(bool animated);
    virtual std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    // Nothing is popped for a controller that is not on the stack.
    virtual std::vector<std::shared_ptr<ViewController>>
    popToViewController(const std::shared_ptr<ViewController>& controller, bool animated);

    const std::shared_ptr<NavigationBar>& navigationBar() const { return bar_; }
    bool isNavigationBarHidden() const;
    void setNavigationBarHidden(bool hidden, bool animated);

    std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<NavigationControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    bool isTransitioning() const { return stackTransition_.isRunning(); }

    void loadView() override;
    std::shared_ptr<ViewController> childForStatusBarAppearance() const override {
        return topViewController();
    }

protected:
    std::vector<std::shared_ptr<ViewController>> childrenShown() const override;
    void willForwardAppearance(bool appearing, bool animated) override;
    void didForwardAppearance(bool appearing) override;

private:
    // Every change of the stack comes here; a change of the top controller while the
    // navigation controller is shown is a transition.
    void changeStack(std::vector<std::shared_ptr<ViewController>> stack, bool animated);
    void finishChange(const std::shared_ptr<ViewController>& oldTop,
                      const std::shared_ptr<ViewController>& newTop,
                      const std::vector<std::shared_ptr<ViewController>>& leaving,
                      const std::vector<std::shared_ptr<ViewController>>& arriving, bool animated);
    // Above whatever else the container holds and below the bar; a revealed controller goes
    // below the one leaving.
    void installContentView(const std::shared_ptr<ViewController>& controller,
                            const std::shared_ptr<ViewController>& leaving = nullptr);
    void removeCoveredViews();
    void updateBar();
    void layoutContainer();
    graphics::Rect barFrame() const;
    graphics::Rect contentFrame() const;

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    // Holds the top screen's view below the bar, so that what the container keeps behind its
    // screens or slides under its bar stays there.
    std::shared_ptr<View> screens_;
    std::weak_ptr<NavigationControllerDelegate> delegate_;
    // The controller last reported to the delegate; the root is reported when first shown.
    std::weak_ptr<ViewController> lastShown_;
    bool reportDidShow_ = false;
    Transition stackTransition_;
};

} // namespace platform::ui
