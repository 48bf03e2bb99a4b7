#pragma once

#include "platform/core/Object.h"
#include "platform/ui/application/InterfaceTraits.h"
#include "platform/ui/events/Transition.h"
#include "platform/ui/views/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

class NavigationController;
class NavigationItem;
class StoryboardSegue;
class TabBarController;
class TabBarItem;
class Window;

// How a presented controller covers its presenter. Only a full-screen presentation takes the
// presenter out of the window (and makes it disappear); the others are laid over it.
enum class ModalPresentationStyle {
    FullScreen,
    PageSheet,
    FormSheet,
    OverFullScreen,
    OverCurrentContext,
    Popover,
    Custom
};

// The controller of one view tree, with the platform's lifecycle: the view is made on first
// access (loadView, then viewDidLoad); appearance callbacks come as the controller's view
// enters and leaves a window, in the platform's order; the view's layout passes reach
// viewWillLayoutSubviews and viewDidLayoutSubviews as they happen.
//
// Made with std::make_shared: a controller hands itself out as a parent and a presenter.
class ViewController : public platform::Object,
                       public std::enable_shared_from_this<ViewController>,
                       public ViewOwner {
public:
    using Completion = std::function<void()>;

    ViewController();
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The view
    std::shared_ptr<View> view();
    bool isViewLoaded() const { return view_ != nullptr; }
    // The view without loading it: null until it is loaded.
    const std::shared_ptr<View>& viewIfLoaded() const { return view_; }
    void loadViewIfNeeded();
    // Gives the controller its view, as loadView overrides do.
    void setView(std::shared_ptr<View> view);
    // Makes a plain view of the main screen's size.
    virtual void loadView();
    virtual void viewDidLoad() {}

    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    void viewWillLayoutSubviews() override {}
    void viewDidLayoutSubviews() override {}

    // Appearance transitions, driven by the window, containers and presentations. Each is
    // passed on to the children shown at that moment; unbalanced calls are ignored.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    // Between viewWillAppear and viewWillDisappear.
    bool isAppearing() const;
    bool hasAppeared() const { return appearance_ == Appearance::Appeared; }

    const std::string& title() const { return title_; }
    // Also the title of the navigation item and of the tab bar item, as on the platform.
    void setTitle(std::string title);
    // Made on first use.
    const std::shared_ptr<NavigationItem>& navigationItem();
    const std::shared_ptr<TabBarItem>& tabBarItem();

    // Containment
    std::shared_ptr<ViewController> parent() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& children() const { return children_; }
    // Calls the child's willMove(this); the caller adds its view and then calls didMove.
    void addChild(const std::shared_ptr<ViewController>& child);
    // Calls didMove(nullptr) after leaving the parent; the caller first calls willMove(nullptr).
    void removeFromParent();
    virtual void willMove(const std::shared_ptr<ViewController>& /*parent*/) {}
    virtual void didMove(const std::shared_ptr<ViewController>& /*parent*/) {}
    // The nearest ancestor of that kind.
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;

    // Modal presentation. A controller inside a container presents through the outermost
    // container, as on the platform. Refused, with a console line and without running the
    // completion, when this controller's view is not in a window, when a controller is already
    // presented there, while a presentation or dismissal is under way there, and for a
    // controller that is already presented or contained.
    void present(const std::shared_ptr<ViewController>& controller, bool animated,
                 Completion completion = {});
    // Dismisses what this controller presented, with everything above it; a controller that
    // presents nothing dismisses itself.
    void dismiss(bool animated, Completion completion = {});
    std::shared_ptr<ViewController> presentedViewController() const;
    std::shared_ptr<ViewController> presentingViewController() const;
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }
    ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { presentationStyle_ = style; }

    // Status bar and orientation, asked by the window and by containers.
    virtual bool prefersStatusBarHidden() const { return false; }
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }
    virtual bool shouldAutorotate() const { return true; }
    virtual InterfaceOrientationMask supportedInterfaceOrientations() const;
    virtual InterfaceOrientation preferredInterfaceOrientationForPresentation() const {
        return InterfaceOrientation::Portrait;
    }
    // Containers answer the child whose status-bar wishes count instead of theirs.
    virtual std::shared_ptr<ViewController> childForStatusBarAppearance() const { return nullptr; }
    void setNeedsStatusBarAppearanceUpdate();

    // Storyboards: a controller made from a storyboard scene knows its storyboard, whose segues
    // performSegue follows. A segue the storyboard does not have stops the program.
    const std::string& storyboardName() const { return storyboardName_; }
    void setStoryboardName(std::string name) { storyboardName_ = std::move(name); }
    void performSegue(const std::string& identifier, const std::shared_ptr<Object>& sender);
    virtual bool shouldPerformSegue(const std::string& /*identifier*/,
                                    const std::shared_ptr<Object>& /*sender*/) {
        return true;
    }
    virtual void prepare(StoryboardSegue& /*segue*/, const std::shared_ptr<Object>& /*sender*/) {}

    // The window this controller's view is in, if any.
    std::shared_ptr<Window> window() const;
    // The controller whose presentations this one uses: the outermost container.
    std::shared_ptr<ViewController> presentationHost();

protected:
    // The children whose views are shown, which hear this controller's appearance.
    virtual std::vector<std::shared_ptr<ViewController>> childrenShown() const;
    // Containers put the shown children's views in place before those children are told
    // they will appear, and report afterwards.
    virtual void willForwardAppearance(bool /*appearing*/, bool /*animated*/) {}
    virtual void didForwardAppearance(bool /*appearing*/) {}
    // How long an animated presentation or dismissal of this controller takes.
    virtual double presentationDuration() const { return 0.3; }
    // Where this controller's view goes when it is presented in a window of those bounds.
    virtual graphics::Rect presentedViewFrame(const graphics::Rect& windowBounds) const {
        return windowBounds;
    }
    // Whether presenting this controller takes its presenter out of the window.
    bool coversPresenter() const;

private:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    void finishPresentation(const std::shared_ptr<ViewController>& presented, Completion completion);
    void finishDismissal(const std::shared_ptr<ViewController>& presented, Completion completion);
    void refusePresentation(const ViewController& controller, const std::string& reason) const;
    void dropPresentedChain();
    friend class Window;

    std::shared_ptr<View> view_;
    Appearance appearance_ = Appearance::Disappeared;
    bool appearanceAnimated_ = false;
    std::string title_;
    std::shared_ptr<NavigationItem> navigationItem_;
    std::shared_ptr<TabBarItem> tabBarItem_;
    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;
    // The end of the running presentation or dismissal of what this controller presents.
    Transition transition_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::FullScreen;
    std::string storyboardName_;
};

} // namespace platform::ui
