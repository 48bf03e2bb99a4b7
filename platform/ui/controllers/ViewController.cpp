/*
 * Runs the basic life of a controller: it makes the view on demand, moves through the appearance
 * states, keeps the parent and child links and shares out the title. An appearance change comes as
 * a begin call and a later end call; each updates the state, runs this controller's callback and
 * then passes the call down to the shown children. Parents own their children through children_,
 * while a child points back weakly, so ancestor searches climb by locking parent_. Questions about
 * the window or the shown children read view_ directly and so do not load a view.
 */
#include "platform/ui/controllers/ViewController.h"

#include "platform/ui/application/Device.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/LayoutRegistry.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/StoryboardSegue.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/views/NavigationItem.h"
#include "platform/ui/views/TabBarItem.h"

#include <algorithm>

namespace platform::ui {

ViewController::ViewController() = default;

ViewController::~ViewController() = default;

// The view

std::shared_ptr<View> ViewController::view() {
    loadViewIfNeeded();
    return view_;
}

// The view is in place before viewDidLoad runs, so an override can call view() there without
// starting a second load.
void ViewController::loadViewIfNeeded() {
    if (view_) {
        return;
    }
    loadView();
    // A loadView override that sets no view falls back to the plain one; the qualified call skips
    // virtual dispatch, which would run the same override again.
    if (!view_) {
        ViewController::loadView();
    }
    viewDidLoad();
}

// The old view is detached from its owner first, so it stops reporting to a controller that has
// dropped it. The new link is weak because the controller already owns the view. It needs a
// controller held by a shared_ptr: called from a constructor, weak_from_this() would be empty.
void ViewController::setView(std::shared_ptr<View> view) {
    if (view_) {
        view_->setOwner({});
    }
    view_ = std::move(view);
    if (view_) {
        view_->setOwner(std::weak_ptr<ViewOwner>(weak_from_this()));
    }
}

void ViewController::loadView() {
    setView(std::make_shared<View>(Screen::main().bounds()));
}

// Appearance

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    // The state changes before the callback runs, so a repeated begin from inside it is ignored. A
    // turn-around needs no end in between: begin(true), begin(false), end gives viewWillAppear,
    // viewWillDisappear and viewDidDisappear, without viewDidAppear.
    if (appearing) {
        if (appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared) {
            return;
        }
        appearance_ = Appearance::Appearing;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappearing || appearance_ == Appearance::Disappeared) {
            return;
        }
        appearance_ = Appearance::Disappearing;
        viewWillDisappear(animated);
    }
    // Kept for endAppearanceTransition, which takes no animated flag of its own.
    appearanceAnimated_ = animated;
    // This runs before childrenShown() is asked, because a container may install the very views
    // that decide the answer.
    willForwardAppearance(appearing, animated);
    for (const auto& child : childrenShown()) {
        child->beginAppearanceTransition(appearing, animated);
    }
}

void ViewController::endAppearanceTransition() {
    bool appearing = false;
    if (appearance_ == Appearance::Appearing) {
        appearing = true;
        appearance_ = Appearance::Appeared;
        viewDidAppear(appearanceAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearanceAnimated_);
    } else {
        return;
    }
    // The children are asked for afresh, so the list can differ from the one at the beginning; a
    // child with no transition under way ignores the call.
    for (const auto& child : childrenShown()) {
        child->endAppearanceTransition();
    }
    didForwardAppearance(appearing);
}

bool ViewController::isAppearing() const {
    return appearance_ == Appearance::Appearing || appearance_ == Appearance::Appeared;
}

std::vector<std::shared_ptr<ViewController>> ViewController::childrenShown() const {
    std::vector<std::shared_ptr<ViewController>> shown;
    if (!view_) {
        return shown;
    }
    // The loaded check comes first because the later tests dereference the child's view. A child
    // sharing this controller's own view is left out.
    std::ranges::copy_if(children_, std::back_inserter(shown), [this](const auto& child) {
        return child->isViewLoaded() && child->view_ != view_ && child->view_->isDescendantOf(*view_);
    });
    return shown;
}

// Title and items

void ViewController::setTitle(std::string title) {
    title_ = std::move(title);
    navigationItem()->setTitle(title_);
    tabBarItem()->setTitle(title_);
}

const std::shared_ptr<NavigationItem>& ViewController::navigationItem() {
    if (!navigationItem_) {
        navigationItem_ = std::make_shared<NavigationItem>(title_);
    }
    return navigationItem_;
}

const std::shared_ptr<TabBarItem>& ViewController::tabBarItem() {
    if (!tabBarItem_) {
        tabBarItem_ = std::make_shared<TabBarItem>();
        tabBarItem_->setTitle(title_);
    }
    return tabBarItem_;
}

// Containment

void ViewController::addChild(const std::shared_ptr<ViewController>& child) {
    const auto self = shared_from_this();
    if (!child || child == self || child->parent() == self) {
        return;
    }
    // The old parent lets go first, so the child hears didMove(nullptr) before willMove(self) and
    // is not listed under both.
    if (child->parent()) {
        child->removeFromParent();
    }
    children_.push_back(child);
    child->parent_ = self;
    child->willMove(self);
}

void ViewController::removeFromParent() {
    const auto oldParent = parent();
    if (!oldParent) {
        return;
    }
    // Holds a strong reference, since the erase below may drop the parent's last one while didMove
    // has still to run.
    const auto self = shared_from_this();
    std::erase(oldParent->children_, self);
    parent_.reset();
    didMove(nullptr);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    for (auto ancestor = parent(); ancestor; ancestor = ancestor->parent()) {
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(ancestor)) {
            return navigation;
        }
    }
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
    for (auto ancestor = parent(); ancestor; ancestor = ancestor->parent()) {
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(ancestor)) {
            return tabs;
        }
    }
    return nullptr;
}

std::shared_ptr<Window> ViewController::window() const {
    return view_ ? std::dynamic_pointer_cast<Window>(view_->window()) : nullptr;
}

// Status bar and orientation

InterfaceOrientationMask ViewController::supportedInterfaceOrientations() const {
    return Device::current().isPad() ? InterfaceOrientationMask::all()
                                     : InterfaceOrientationMask::allButUpsideDown();
}

void ViewController::setNeedsStatusBarAppearanceUpdate() {
    if (const auto shownIn = window()) {
        shownIn->updateStatusBar();
    }
}

// Storyboards

void ViewController::performSegue(const std::string& identifier, const std::shared_ptr<Object>& sender) {
    // The segue is built before it is performed so that a prepare override can still change it.
    // shouldPerformSegue is not asked on this path.
    StoryboardSegue segue =
        LayoutRegistry::shared().makeSegue(storyboardName_, identifier, shared_from_this());
    prepare(segue, sender);
    segue.perform();
}

} // namespace platform::ui
