/*
 * Shows the top of a stack of child controllers together with a navigation bar. Pushing, popping
 * and setting each work out a new stack and give it to changeStack(), which swaps it in, begins
 * the appearance changes and starts a transition whose end runs finishChange(). When the
 * controller is not appearing, the stack changes without a transition, and willForwardAppearance()
 * puts the top's view in later. lastShown_ remembers the top last announced to the delegate, so
 * that showing the controller again does not announce it twice.
 */
#include "platform/ui/controllers/NavigationController.h"

#include "platform/core/SharedFromThis.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/views/ContainerView.h"
#include "platform/ui/views/NavigationBar.h"
#include "platform/ui/views/NavigationItem.h"
#include "platform/ui/views/StatusBarView.h"

#include <algorithm>

namespace platform::ui {

namespace {

using Controllers = std::vector<std::shared_ptr<ViewController>>;

bool contains(const Controllers& controllers, const std::shared_ptr<ViewController>& controller) {
    return std::ranges::find(controllers, controller) != controllers.end();
}

// The entries of `from` that are not in `in`.
Controllers missingFrom(const Controllers& from, const Controllers& in) {
    Controllers missing;
    std::ranges::copy_if(from, std::back_inserter(missing),
                         [&in](const auto& entry) { return !contains(in, entry); });
    return missing;
}

} // namespace

// Made here rather than in loadView(), so that the bar can be hidden and given items before the
// view is loaded.
NavigationController::NavigationController()
    : bar_(std::make_shared<NavigationBar>()), screens_(std::make_shared<View>()) {}

NavigationController::~NavigationController() = default;

void NavigationController::loadView() {
    auto container = std::make_shared<ContainerView>(Screen::main().bounds());
    // Weak, because the container belongs to this controller, and a strong reference back would
    // keep both alive.
    container->setLayoutHandler([weakSelf = platform::weakFrom(*this)] {
        if (const auto self = weakSelf.lock()) {
            self->layoutContainer();
        }
    });
    screens_->setFrame(container->bounds());
    // The screens go in first, so the bar lies above content that runs beneath it.
    container->addSubview(screens_);
    container->addSubview(bar_);
    setView(container);
    bar_->setFrame(barFrame());
    bar_->setBackAction([weakSelf = platform::weakFrom(*this)] {
        if (const auto self = weakSelf.lock()) {
            self->popViewController(true);
        }
    });
    updateBar();
}

// The stack

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    if (auto presented = presentedViewController()) {
        return presented;
    }
    return topViewController();
}

void NavigationController::setViewControllers(Controllers controllers, bool animated) {
    Controllers unique;
    for (auto& controller : controllers) {
        // Nulls are dropped and the first of equal entries stays: A, B, A becomes A, B.
        if (controller && !contains(unique, controller)) {
            unique.push_back(std::move(controller));
        }
    }
    changeStack(std::move(unique), animated);
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller,
                                              bool animated) {
    // A controller can be on the stack only once; pushing it again does nothing.
    if (!controller || contains(stack_, controller)) {
        return;
    }
    Controllers stack = stack_;
    stack.push_back(controller);
    changeStack(std::move(stack), animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    // The root stays: with one controller or none there is nothing to pop.
    if (stack_.size() < 2) {
        return nullptr;
    }
    auto popped = stack_.back();
    changeStack(Controllers(stack_.begin(), stack_.end() - 1), animated);
    return popped;
}

Controllers NavigationController::popToRootViewController(bool animated) {
    if (stack_.empty()) {
        return {};
    }
    return popToViewController(stack_.front(), animated);
}

Controllers NavigationController::popToViewController(const std::shared_ptr<ViewController>& controller,
                                                      bool animated) {
    const auto found = std::ranges::find(stack_, controller);
    if (found == stack_.end()) {
        return {};
    }
    // Taken before changeStack() replaces stack_, which invalidates `found` and, when called from
    // popToRootViewController(), the controller reference too. Popping A, B, C to A returns B, C.
    Controllers popped(found + 1, stack_.end());
    changeStack(Controllers(stack_.begin(), found + 1), animated);
    return popped;
}

void NavigationController::changeStack(Controllers stack, bool animated) {
    // Must come before stack_ changes, because finishChange() removes views according to the
    // current top.
    stackTransition_.finishNow();
    // Keeps this controller alive while children and delegate are called.
    const auto self = shared_from_this();
    const auto oldTop = topViewController();
    const Controllers leaving = missingFrom(stack_, stack);
    const Controllers arriving = missingFrom(stack, stack_);
    // First half of the parent changes; finishChange() completes them with removeFromParent() and
    // didMove(). Going from A, B to A, C, B leaves and C arrives, while A is told nothing.
    for (const auto& controller : leaving) {
        controller->willMove(nullptr);
    }
    for (const auto& controller : arriving) {
        addChild(controller);
    }
    stack_ = std::move(stack);
    const auto newTop = topViewController();

    if (newTop == oldTop || !isAppearing()) {
        // Nothing on the screen changes with an animation. Out of a window the new top's view
        // goes in when the navigation controller is shown.
        removeCoveredViews();
        if (newTop && viewIfLoaded() && viewIfLoaded()->window()) {
            installContentView(newTop);
        }
        // Null tops complete the parent changes without ending appearance transitions that were
        // not begun here and without a didShow().
        finishChange(nullptr, nullptr, leaving, arriving, false);
        updateBar();
        return;
    }

    // An old top that is gone from the new stack counts as popped: true from A, B to A, false from
    // A to A, B. Replacing A by B counts as popping too.
    const bool popping = oldTop && !contains(stack_, oldTop);
    if (newTop) {
        newTop->loadViewIfNeeded();
        lastShown_ = newTop;
        if (const auto listener = delegate()) {
            listener->willShow(*this, newTop, animated);
        }
    }
    if (oldTop) {
        oldTop->beginAppearanceTransition(false, animated);
    }
    if (newTop) {
        newTop->beginAppearanceTransition(true, animated);
        // When popping, the new view goes beneath the old one, which stays in front until
        // finishChange() removes it; otherwise it goes on top.
        installContentView(newTop, popping ? oldTop : nullptr);
        newTop->view()->layoutIfNeeded();
    }
    updateBar();
    // The weak reference lets the controller go during the transition, and the ending is then
    // skipped. The captured tops and lists keep popped controllers alive until it has run.
    stackTransition_.start(animated, transitionDuration,
                           [weakSelf = std::weak_ptr(self), oldTop, newTop, leaving, arriving, animated] {
                               if (const auto navigation =
                                       std::static_pointer_cast<NavigationController>(weakSelf.lock())) {
                                   navigation->finishChange(oldTop, newTop, leaving, arriving, animated);
                               }
                           });
}

void NavigationController::finishChange(const std::shared_ptr<ViewController>& oldTop,
                                        const std::shared_ptr<ViewController>& newTop,
                                        const Controllers& leaving, const Controllers& arriving,
                                        bool animated) {
    // Needs the leaving controllers to be children still, as it finds their views through
    // children(); so it runs before removeFromParent().
    removeCoveredViews();
    if (oldTop) {
        oldTop->endAppearanceTransition();
    }
    if (newTop) {
        newTop->endAppearanceTransition();
    }
    for (const auto& controller : leaving) {
        controller->removeFromParent();
    }
    const auto self = shared_from_this();
    for (const auto& controller : arriving) {
        // Calls made since the change began may have given the controller another parent; it is
        // then not told that it moved here.
        if (controller->parent() == self) {
            controller->didMove(self);
        }
    }
    setNeedsStatusBarAppearanceUpdate();
    if (newTop) {
        if (const auto listener = delegate()) {
            listener->didShow(*this, newTop, animated);
        }
    }
}

// Views

void NavigationController::installContentView(const std::shared_ptr<ViewController>& controller,
                                              const std::shared_ptr<ViewController>& leaving) {
    loadViewIfNeeded();
    const auto content = controller->view();
    content->setFrame(contentFrame());
    // A view already in place only gets the new frame and keeps its position among its siblings.
    if (content->superview() == screens_) {
        return;
    }
    const auto& leavingView = leaving ? leaving->viewIfLoaded() : nullptr;
    if (leavingView && leavingView->superview() == screens_) {
        screens_->insertSubviewBelow(content, leavingView);
    } else {
        screens_->addSubview(content);
    }
}

void NavigationController::removeCoveredViews() {
    const auto top = topViewController();
    // Loops over a copy, so that a change to the children during a removal cannot upset the loop.
    for (const auto& controller : Controllers(children())) {
        const auto& content = controller->viewIfLoaded();
        if (controller != top && content && content->superview() == screens_) {
            content->removeFromSuperview();
        }
    }
}

// A top counts as shown only once its view is inside screens_, which installContentView() sees to.
Controllers NavigationController::childrenShown() const {
    const auto top = topViewController();
    if (top && top->viewIfLoaded() && top->viewIfLoaded()->superview() == screens_) {
        return {top};
    }
    return {};
}

void NavigationController::willForwardAppearance(bool appearing, bool /*animated*/) {
    stackTransition_.finishNow();
    const auto top = topViewController();
    if (!appearing || !top) {
        return;
    }
    top->loadViewIfNeeded();
    // False when the same top comes back into view. An expired lastShown_ gives null and so counts
    // as a different top.
    reportDidShow_ = lastShown_.lock() != top;
    if (reportDidShow_) {
        lastShown_ = top;
        if (const auto listener = delegate()) {
            listener->willShow(*this, top, false);
        }
    }
    removeCoveredViews();
    installContentView(top);
    updateBar();
}

void NavigationController::didForwardAppearance(bool appearing) {
    const auto top = topViewController();
    if (appearing && reportDidShow_ && top) {
        // Cleared before the call, so that a delegate that causes another appearance does not get
        // this report twice.
        reportDidShow_ = false;
        if (const auto listener = delegate()) {
            listener->didShow(*this, top, false);
        }
    }
}

// The bar

bool NavigationController::isNavigationBarHidden() const {
    return bar_->isHidden();
}

void NavigationController::setNavigationBarHidden(bool hidden, bool /*animated*/) {
    if (bar_->isHidden() == hidden) {
        return;
    }
    bar_->setHidden(hidden);
    // The content frame depends on whether the bar is hidden, so a loaded view is laid out at
    // once; an unloaded one has nothing to place yet.
    if (isViewLoaded()) {
        layoutContainer();
    }
}

void NavigationController::updateBar() {
    // One item for each controller, root first, so the bar's items mirror the stack.
    std::vector<std::shared_ptr<NavigationItem>> items;
    for (const auto& controller : stack_) {
        items.push_back(controller->navigationItem());
    }
    bar_->setItems(std::move(items), false);
}

graphics::Rect NavigationController::barFrame() const {
    const auto shownIn = window();
    // Without a window the status bar counts as shown, and the bar leaves room for it.
    const bool statusBarShown = !shownIn || !shownIn->statusBar().isHidden();
    const double width = isViewLoaded() ? viewIfLoaded()->bounds().width() : Screen::main().bounds().width();
    return {0, statusBarShown ? Window::statusBarHeight : 0, width, barHeight};
}

graphics::Rect NavigationController::contentFrame() const {
    const auto bounds = isViewLoaded() ? viewIfLoaded()->bounds() : Screen::main().bounds();
    // Content runs the full height beneath a hidden or translucent bar.
    if (bar_->isHidden() || bar_->isTranslucent()) {
        return bounds;
    }
    const double top = barFrame().maxY();
    // If an opaque bar ends at 64, a container 480 high leaves 416 for the content; a container
    // shorter than that leaves 0, not a negative height.
    return {bounds.origin.x, bounds.origin.y + top, bounds.width(), std::max(0.0, bounds.height() - top)};
}

void NavigationController::layoutContainer() {
    // Needs a loaded view: the layout handler belongs to one, and setNavigationBarHidden() checks
    // first.
    screens_->setFrame(viewIfLoaded()->bounds());
    bar_->setFrame(barFrame());
    // A top whose view is not installed yet is left alone; installContentView() gives it its
    // frame.
    if (const auto top = topViewController();
        top && top->isViewLoaded() && top->view()->superview() == screens_) {
        top->view()->setFrame(contentFrame());
    }
}

} // namespace platform::ui
