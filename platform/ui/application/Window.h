#pragma once

#include "platform/ui/application/InterfaceTraits.h"
#include "platform/ui/views/StatusBarView.h"
#include "platform/ui/views/View.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {

class ViewController;

// The root of a view tree on the screen. Its subviews are, bottom first: the root controller's
// view, the views of the controllers presented over it, then alert cards, with whatever else
// the program adds on top; a status-bar strip stays above them all.
//
// A window starts hidden. makeKeyAndVisible shows it: the root controller's view then enters
// it and appears, and later roots appear as they are set.
class Window : public View {
public:
    static constexpr double statusBarHeight = 20;

    Window();
    explicit Window(const graphics::Rect& frame);
    ~Window() override;

    bool isWindow() const override { return true; }

    const std::shared_ptr<ViewController>& rootViewController() const { return root_; }
    // Replacing the root drops the old tree: its presented controllers are taken away and its
    // view leaves the window, disappearing when the window is visible.
    void setRootViewController(const std::shared_ptr<ViewController>& controller);

    void makeKeyAndVisible();
    void makeKey();
    bool isKeyWindow() const;
    bool isVisible() const { return visible_ && !isHidden(); }

    // Turns the interface to the way the device is held when the root controller supports
    // that orientation, as the platform does when the device turns: the window then takes the
    // screen's size, turned for a landscape interface. An orientation the root does not
    // support leaves the interface as it is.
    void attemptRotationToDeviceOrientation();
    InterfaceOrientation interfaceOrientation() const { return interfaceOrientation_; }

    // The controllers presented over the root, bottom first.
    std::vector<std::shared_ptr<ViewController>> presentedChain() const;
    // The last presented controller, else the root.
    std::shared_ptr<ViewController> topmostController() const;

    // Presented views go above the root and the presented views below them, under the alert
    // cards; alert cards go on top.
    void addPresentedView(const std::shared_ptr<View>& view);
    void addAlertCard(const std::shared_ptr<View>& card);
    // The alert cards shown now, bottom first.
    std::vector<std::shared_ptr<View>> alertCards() const;

    // The strip follows the wishes of the controller that decides it: the topmost full-screen
    // controller, or the child its containers name.
    StatusBarView& statusBar() const { return *statusBar_; }
    std::shared_ptr<ViewController> statusBarController() const;
    void updateStatusBar();
    // What the strip lies on, so that its default ink reads on it: the bar of a navigation
    // controller on the deciding path when that bar is shown at the top, else the nearest
    // background colour from the deciding controller outwards, else the window's own; nothing
    // when none of them has one.
    std::optional<graphics::Color> colorUnderStatusBar() const;

    void layoutSubviews() override;
    void didAddSubview(const std::shared_ptr<View>& subview) override;

private:
    void installRootView();
    // The controllers whose wishes lead to the one deciding the strip, outermost first; empty
    // without a root.
    std::vector<std::shared_ptr<ViewController>> statusBarPath() const;

    std::shared_ptr<ViewController> root_;
    std::shared_ptr<StatusBarView> statusBar_;
    std::vector<std::weak_ptr<View>> alertCards_;
    bool visible_ = false;
    InterfaceOrientation interfaceOrientation_ = InterfaceOrientation::Portrait;
};

} // namespace platform::ui
