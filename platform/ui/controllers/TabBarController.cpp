/*
 * Shows one of several child controllers together with a tab bar. Taps and selections from code
 * both end in select, which swaps the views, runs the appearance callbacks and refreshes the bar;
 * only taps consult the delegate. The child list, the selection and the bar's items are kept in
 * agreement by setViewControllers and updateTabBar.
 */
#include "platform/ui/controllers/TabBarController.h"

#include "platform/core/SharedFromThis.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/views/ContainerView.h"
#include "platform/ui/views/TabBar.h"
#include "platform/ui/views/TabBarItem.h"

#include <algorithm>
#include <utility>

namespace platform::ui {

namespace {
using Controllers = std::vector<std::shared_ptr<ViewController>>;
}

TabBarController::TabBarController() : tabBar_(std::make_shared<TabBar>()) {}

TabBarController::~TabBarController() = default;

void TabBarController::loadView() {
    // The container and the bar belong to the controller, so their handlers refer to it weakly.
    const auto weakSelf = platform::weakFrom(*this);
    auto container = std::make_shared<ContainerView>(Screen::main().bounds());
    container->setLayoutHandler([weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->layoutContainer();
        }
    });
    container->addSubview(tabBar_);
    setView(container);
    tabBar_->setSelectionHandler([weakSelf](std::size_t index) {
        if (const auto self = weakSelf.lock()) {
            self->userSelected(index);
        }
    });
    layoutContainer();
    updateTabBar();
}

void TabBarController::setViewControllers(const Controllers& controllers) {
    Controllers list;
    for (const auto& controller : controllers) {
        // Nulls and repeats are dropped, the first occurrence keeping its place: A, null, B, A
        // becomes A, B.
        if (controller && std::ranges::find(list, controller) == list.end()) {
            list.push_back(controller);
        }
    }
    const auto self = shared_from_this();
    // The new list is in place before select runs, because the bar's selected index is looked up
    // in it. The old list is kept to find the controllers that leave.
    const Controllers previousList = std::exchange(controllers_, list);
    for (const auto& controller : list) {
        // Controllers that stay are not adopted again and get no parent callbacks.
        if (controller->parent() != self) {
            addChild(controller);
            controller->didMove(self);
        }
    }
    const auto previous = selectedViewController();
    // A selection still in the list is kept, though its index may change: B goes from 1 to 0 when
    // A, B, C becomes B, D. Otherwise the first controller is selected, or none for an empty list.
    const bool keepsSelection = previous && std::ranges::find(list, previous) != list.end();
    select(keepsSelection ? previous : (list.empty() ? nullptr : list.front()));
    // Done after select, so that a selected controller that leaves finishes disappearing while it
    // is still a child.
    for (const auto& controller : previousList) {
        if (std::ranges::find(list, controller) == list.end()) {
            controller->willMove(nullptr);
            controller->removeFromParent();
        }
    }
    // select returns early when the selection is unchanged, yet the items may differ.
    updateTabBar();
}

std::optional<std::size_t> TabBarController::selectedIndex() const {
    const auto selected = selectedViewController();
    const auto found = std::ranges::find(controllers_, selected);
    if (!selected || found == controllers_.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - controllers_.begin());
}

// An index past the end is ignored and the selection stays.
void TabBarController::setSelectedIndex(std::size_t index) {
    if (index < controllers_.size()) {
        select(controllers_[index]);
    }
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& controller) {
    if (std::ranges::find(controllers_, controller) != controllers_.end()) {
        select(controller);
    }
}

void TabBarController::userSelected(std::size_t index) {
    if (index >= controllers_.size()) {
        return;
    }
    const auto controller = controllers_[index];
    const auto listener = delegate();
    if (listener && !listener->shouldSelect(*this, controller)) {
        // Sets the bar's selected index back to the controller still shown, since the tap was
        // refused.
        updateTabBar();
        return;
    }
    select(controller);
    // Also reached when the tab tapped is already the selected one, for which select does nothing.
    if (listener) {
        listener->didSelect(*this, controller);
    }
}

void TabBarController::select(const std::shared_ptr<ViewController>& controller) {
    const auto previous = selectedViewController();
    if (controller == previous) {
        return;
    }
    // Changed before the views are, because installSelectedView works from the current selection.
    selected_ = controller;
    const bool shown = isAppearing() && isViewLoaded();
    if (shown && previous) {
        previous->beginAppearanceTransition(false, false);
    }
    if (shown && controller) {
        // The view is loaded before the controller hears that it will appear.
        controller->loadViewIfNeeded();
        controller->beginAppearanceTransition(true, false);
    }
    // A view that has since been moved to another parent is left there.
    if (previous && previous->viewIfLoaded() && previous->viewIfLoaded()->superview() == viewIfLoaded()) {
        previous->viewIfLoaded()->removeFromSuperview();
    }
    // Off screen, installing waits for willForwardAppearance, so selecting a tab does not load its
    // view early.
    if (shown || (viewIfLoaded() && viewIfLoaded()->window())) {
        installSelectedView();
    }
    if (shown && controller) {
        controller->view()->layoutIfNeeded();
    }
    if (shown && previous) {
        previous->endAppearanceTransition();
    }
    if (shown && controller) {
        controller->endAppearanceTransition();
    }
    updateTabBar();
    setNeedsStatusBarAppearanceUpdate();
}

void TabBarController::installSelectedView() {
    const auto selected = selectedViewController();
    if (!selected || !isViewLoaded()) {
        return;
    }
    const auto content = selected->view();
    content->setFrame(contentFrame());
    if (content->superview() != viewIfLoaded()) {
        // Kept below the bar, which stays visible when the content fills the whole bounds.
        viewIfLoaded()->insertSubviewBelow(content, tabBar_);
    }
}

// Nothing is reported until the selected view is really in the container.
Controllers TabBarController::childrenShown() const {
    const auto selected = selectedViewController();
    if (selected && selected->viewIfLoaded() && isViewLoaded() &&
        selected->viewIfLoaded()->superview() == viewIfLoaded()) {
        return {selected};
    }
    return {};
}

void TabBarController::willForwardAppearance(bool appearing, bool /*animated*/) {
    if (appearing) {
        // Puts in the view of a controller that was selected while this one was off screen.
        installSelectedView();
    }
}

void TabBarController::updateTabBar() {
    std::vector<std::shared_ptr<TabBarItem>> items;
    for (const auto& controller : controllers_) {
        items.push_back(controller->tabBarItem());
    }
    // The items go first, as the index set next refers to the new list.
    tabBar_->setItems(std::move(items));
    tabBar_->setSelectedIndex(selectedIndex());
}

graphics::Rect TabBarController::contentFrame() const {
    const auto bounds = isViewLoaded() ? viewIfLoaded()->bounds() : Screen::main().bounds();
    // Content runs under a translucent bar and takes the full height when the bar is hidden.
    // Otherwise it stops above the bar, with a height of zero if the bounds are shorter than the
    // bar.
    if (tabBar_->isHidden() || tabBar_->isTranslucent()) {
        return bounds;
    }
    return {bounds.origin.x, bounds.origin.y, bounds.width(), std::max(0.0, bounds.height() - tabBarHeight)};
}

// Needs a loaded view. The bar is placed at the bottom edge even while hidden, and the content is
// resized only if it is installed here.
void TabBarController::layoutContainer() {
    const auto bounds = viewIfLoaded()->bounds();
    tabBar_->setFrame({0, bounds.height() - tabBarHeight, bounds.width(), tabBarHeight});
    if (const auto selected = selectedViewController();
        selected && selected->viewIfLoaded() && selected->viewIfLoaded()->superview() == viewIfLoaded()) {
        selected->viewIfLoaded()->setFrame(contentFrame());
    }
}

} // namespace platform::ui
