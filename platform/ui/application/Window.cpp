/*
 * Keeps the root controller's view, presented views, alert cards and the status-bar strip stacked
 * in order within one window. A root set before the window is shown waits until makeKeyAndVisible
 * installs its view; one set later is installed at once. Which controller decides the strip is
 * worked out afresh from the root, the presented chain and the containers' children, so
 * updateStatusBar has to run after a change to any of these. Rotation changes only the window's
 * frame and the recorded orientation, and layoutSubviews fits the strip and the root view to the
 * new bounds.
 */
#include "platform/ui/application/Window.h"

#include "platform/core/SharedFromThis.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/Device.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/NavigationBar.h"
#include "platform/ui/views/StatusBarView.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace platform::ui {

Window::Window() : Window(Screen::main().bounds()) {}

Window::Window(const graphics::Rect& frame) : View(frame), statusBar_(std::make_shared<StatusBarView>()) {
    setHidden(true);
}

Window::~Window() = default;

void Window::setRootViewController(const std::shared_ptr<ViewController>& controller) {
    if (controller == root_) {
        return;
    }
    // root_ names the new controller before the old one is taken down, so code run by the old
    // one's disappearance already sees the new root. presentedChain starts from root_ and no
    // longer reaches the old chain, which is why the old controller drops it itself.
    const auto old = std::exchange(root_, controller);
    if (old) {
        old->dropPresentedChain();
        // Only a view that is really in this window gets a disappearance; asking isViewLoaded
        // first keeps view() from loading one just to remove it.
        if (old->isViewLoaded() && old->view()->superview().get() == this) {
            old->beginAppearanceTransition(false, false);
            old->view()->removeFromSuperview();
            old->endAppearanceTransition();
        }
    }
    if (root_ && isVisible()) {
        installRootView();
    }
    updateStatusBar();
}

void Window::installRootView() {
    const auto view = root_->view();
    // The view has its size before it enters and is laid out before the transition ends, so the
    // controller hears that it has appeared with its layout done. Index 0 puts it beneath
    // presented views and cards that are already there.
    view->setFrame(bounds());
    root_->beginAppearanceTransition(true, false);
    insertSubview(view, 0);
    view->layoutIfNeeded();
    root_->endAppearanceTransition();
}

void Window::makeKeyAndVisible() {
    makeKey();
    // On a window already showing, the call only makes it key. One hidden after it was shown
    // passes through again, but its root view, if still inside, is not installed or made to appear
    // a second time.
    if (visible_ && !isHidden()) {
        return;
    }
    visible_ = true;
    setHidden(false);
    statusBar_->setFrame({0, 0, bounds().width(), statusBarHeight});
    addSubview(statusBar_);
    if (root_ && root_->view()->superview().get() != this) {
        installRootView();
    }
    updateStatusBar();
}

void Window::makeKey() {
    Application::shared().setKeyWindow(platform::sharedFrom(*this));
}

bool Window::isKeyWindow() const {
    return Application::shared().keyWindow().get() == this;
}

// Follows the presented_ links from the root until one is null; without a root the chain is empty.
std::vector<std::shared_ptr<ViewController>> Window::presentedChain() const {
    std::vector<std::shared_ptr<ViewController>> chain;
    for (auto presented = root_ ? root_->presented_ : nullptr; presented; presented = presented->presented_) {
        chain.push_back(presented);
    }
    return chain;
}

std::shared_ptr<ViewController> Window::topmostController() const {
    const auto chain = presentedChain();
    return chain.empty() ? root_ : chain.back();
}

void Window::addPresentedView(const std::shared_ptr<View>& view) {
    // The view goes just under the lowest card, so a presentation that starts while an alert is up
    // does not cover it.
    const auto cards = alertCards();
    if (cards.empty()) {
        addSubview(view);
    } else {
        insertSubviewBelow(view, cards.front());
    }
}

void Window::addAlertCard(const std::shared_ptr<View>& card) {
    // The list holds cards weakly and so never keeps one alive; entries of destroyed cards are
    // cleared out here, when the next card comes.
    std::erase_if(alertCards_, [](const std::weak_ptr<View>& shown) { return shown.expired(); });
    alertCards_.push_back(card);
    addSubview(card);
}

std::vector<std::shared_ptr<View>> Window::alertCards() const {
    std::vector<std::shared_ptr<View>> cards;
    for (const auto& weakCard : alertCards_) {
        // A card may outlive its stay in the window while someone still holds it, so being alive
        // is not enough: it must still be a direct subview.
        if (auto card = weakCard.lock(); card && card->superview().get() == this) {
            cards.push_back(card);
        }
    }
    return cards;
}

std::vector<std::shared_ptr<ViewController>> Window::statusBarPath() const {
    auto deciding = root_;
    // The last presented controller that covers its presenter wins, and one that does not cover
    // leaves the decision beneath it. With a root, a covering A and a non-covering B on top, the
    // path starts at A and then descends through the children that containers name.
    for (const auto& presented : presentedChain()) {
        if (presented->coversPresenter()) {
            deciding = presented;
        }
    }
    std::vector<std::shared_ptr<ViewController>> path;
    while (deciding) {
        path.push_back(deciding);
        deciding = deciding->childForStatusBarAppearance();
    }
    return path;
}

std::shared_ptr<ViewController> Window::statusBarController() const {
    const auto path = statusBarPath();
    return path.empty() ? nullptr : path.back();
}

std::optional<graphics::Color> Window::colorUnderStatusBar() const {
    const auto path = statusBarPath();
    // A bar at the top fills the strip with its own colour, over whatever its controller shows.
    for (const auto& controller : path) {
        const auto* navigation = dynamic_cast<const NavigationController*>(controller.get());
        if (navigation == nullptr || !navigation->isViewLoaded() || navigation->isNavigationBarHidden()) {
            continue;
        }
        const auto& bar = navigation->navigationBar();
        // The bar has to be in this window and start no lower than the strip's bottom edge: a top
        // at 0 or at exactly 20 counts, one at 44 does not.
        if (bar->isDescendantOf(*this) &&
            bar->convertRectTo(bar->bounds(), nullptr).minY() <= statusBarHeight) {
            return bar->fillColor();
        }
    }
    const auto opaque = [](const std::optional<graphics::Color>& color) { return color && color->alpha > 0; };
    // The path runs from the outside in, so it is walked backwards to ask the deciding controller
    // first. A fully transparent background counts as none, and a view not yet loaded is skipped
    // rather than loaded for its colour.
    for (auto controller = path.rbegin(); controller != path.rend(); ++controller) {
        if (const auto& view = (*controller)->viewIfLoaded(); view && opaque(view->backgroundColor())) {
            return view->backgroundColor();
        }
    }
    return opaque(backgroundColor()) ? backgroundColor() : std::nullopt;
}

namespace {

// Containers place their bars below the strip, so each controller lays its view out again.
void relayOutControllerViews(const ViewController& controller) {
    if (const auto& view = controller.viewIfLoaded()) {
        view->setNeedsLayout();
    }
    for (const auto& child : controller.children()) {
        relayOutControllerViews(*child);
    }
}

} // namespace

void Window::updateStatusBar() {
    const auto deciding = statusBarController();
    // Only a change between hidden and shown moves the content below the strip, so the old state
    // is noted before it is overwritten; a change of style alone causes no new layout.
    const bool wasHidden = statusBar_->isHidden();
    statusBar_->setHidden(deciding && deciding->prefersStatusBarHidden());
    statusBar_->setStyle(deciding ? deciding->preferredStatusBarStyle() : StatusBarStyle::Default);
    if (statusBar_->isHidden() == wasHidden || !root_) {
        return;
    }
    relayOutControllerViews(*root_);
    for (const auto& presented : presentedChain()) {
        relayOutControllerViews(*presented);
    }
}

namespace {

// The interface that shows upright to a person holding the device so; none for a device lying
// flat or held no known way.
std::optional<InterfaceOrientation> interfaceFacing(DeviceOrientation device) {
    switch (device) {
    case DeviceOrientation::Portrait:
        return InterfaceOrientation::Portrait;
    case DeviceOrientation::PortraitUpsideDown:
        return InterfaceOrientation::PortraitUpsideDown;
    case DeviceOrientation::LandscapeLeft:
        // Left and right swap, because the interface turns against the device to stay upright. The
        // numbers agree all the same: LandscapeLeft of the device and LandscapeRight of the
        // interface are both 3.
        return InterfaceOrientation::LandscapeRight;
    case DeviceOrientation::LandscapeRight:
        return InterfaceOrientation::LandscapeLeft;
    default:
        return std::nullopt;
    }
}

} // namespace

void Window::attemptRotationToDeviceOrientation() {
    const auto wanted = interfaceFacing(Device::current().orientation());
    if (!wanted || !root_ || !root_->supportedInterfaceOrientations().contains(*wanted)) {
        return;
    }
    interfaceOrientation_ = *wanted;
    const bool landscape =
        *wanted == InterfaceOrientation::LandscapeLeft || *wanted == InterfaceOrientation::LandscapeRight;
    // The screen's bounds do not turn with the interface, so each rotation starts from the same
    // size: 375 by 667 becomes 667 by 375 for landscape, and turning back gives 375 by 667 again.
    const auto screen = Screen::main().bounds().size;
    setFrame({0, 0, landscape ? screen.height : screen.width, landscape ? screen.width : screen.height});
}

void Window::layoutSubviews() {
    statusBar_->setFrame({0, 0, bounds().width(), statusBarHeight});
    // A root view that is loaded but not yet in the window is left alone; installRootView sizes it
    // when it enters.
    if (root_ && root_->isViewLoaded() && root_->view()->superview().get() == this) {
        root_->view()->setFrame(bounds());
    }
}

void Window::didAddSubview(const std::shared_ptr<View>& subview) {
    // Any other view added on top would cover the strip, so the strip is raised again. Its own
    // arrival needs no raising, and before it is in the window there is nothing to raise.
    if (subview != statusBar_ && statusBar_->superview().get() == this) {
        bringSubviewToFront(statusBar_);
    }
}

} // namespace platform::ui
