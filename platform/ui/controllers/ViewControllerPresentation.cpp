// Modal presentation and dismissal of ViewController.
#include "platform/core/ConsoleLog.h"
#include "platform/ui/application/Device.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/ViewController.h"

#include <utility>

namespace platform::ui {

// Climbs to the topmost parent; a controller without a parent is its own host. For a page in a
// navigation controller inside a tab bar controller, the answer is the tab bar controller.
std::shared_ptr<ViewController> ViewController::presentationHost() {
    auto host = shared_from_this();
    while (auto above = host->parent()) {
        host = above;
    }
    return host;
}

// present stores the link on the host, so a contained controller finds it by climbing; the nearest
// holder wins.
std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    if (presented_) {
        return presented_;
    }
    for (auto ancestor = parent(); ancestor; ancestor = ancestor->parent()) {
        if (ancestor->presented_) {
            return ancestor->presented_;
        }
    }
    return nullptr;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    if (auto presenter = presenting_.lock()) {
        return presenter;
    }
    for (auto ancestor = parent(); ancestor; ancestor = ancestor->parent()) {
        if (auto presenter = ancestor->presenting_.lock()) {
            return presenter;
        }
    }
    return nullptr;
}

// Asked at the start and again at the end of a presentation or dismissal, so the style must stay
// the same in between for the presenter's begin and end calls to match.
bool ViewController::coversPresenter() const {
    switch (presentationStyle_) {
    case ModalPresentationStyle::FullScreen:
        return true;
    case ModalPresentationStyle::PageSheet:
    case ModalPresentationStyle::FormSheet:
        // Sheets take the whole screen of a phone.
        return !Device::current().isPad();
    default:
        return false;
    }
}

void ViewController::refusePresentation(const ViewController& controller, const std::string& reason) const {
    consoleLine("Warning: Attempt to present " + controller.description() + " on " + description() + " " +
                reason);
}

void ViewController::present(const std::shared_ptr<ViewController>& controller, bool animated,
                             Completion completion) {
    if (!controller) {
        return;
    }
    // Links and transition belong to the host, but the window test below uses the controller that
    // was called: a tab that is not shown cannot present, even while its container is on screen.
    const auto host = presentationHost();
    const auto shownIn = window();
    if (!shownIn) {
        refusePresentation(*controller, "whose view is not in the window hierarchy!");
        return;
    }
    // presented_ stays set until finishDismissal, so this also refuses a new presentation while
    // the previous one is still leaving.
    if (host->presented_) {
        refusePresentation(*controller, "which is already presenting " + host->presented_->description());
        return;
    }
    if (host->beingPresented_ || host->beingDismissed_) {
        refusePresentation(*controller, "while a presentation or dismissal is in progress!");
        return;
    }
    if (controller->presentingViewController() || controller->parent() || controller == host) {
        refusePresentation(*controller, "which is already presented or contained elsewhere!");
        return;
    }

    // The links and the flag are set before view() can load the view, so viewDidLoad already sees
    // its presenter. presented_ owns the controller; the link back is weak.
    host->presented_ = controller;
    controller->presenting_ = host;
    controller->beingPresented_ = true;
    const auto presentedView = controller->view();
    presentedView->setFrame(controller->presentedViewFrame(shownIn->bounds()));
    const bool covers = controller->coversPresenter();
    // A covered presenter hears viewWillDisappear before the newcomer hears viewWillAppear, and
    // the new view joins the window after both.
    if (covers) {
        host->beginAppearanceTransition(false, animated);
    }
    controller->beginAppearanceTransition(true, animated);
    shownIn->addPresentedView(presentedView);
    presentedView->layoutIfNeeded();
    // The host holds this transition, so the closure captures weakly to avoid keeping the host
    // alive through itself. If either controller is gone by the end, nothing is finished and the
    // completion does not run.
    host->transition_.start(animated, controller->presentationDuration(),
                            [weakHost = std::weak_ptr(host), weakPresented = std::weak_ptr(controller),
                             completion = std::move(completion)]() mutable {
                                const auto presenter = weakHost.lock();
                                const auto presented = weakPresented.lock();
                                if (presenter && presented) {
                                    presenter->finishPresentation(presented, std::move(completion));
                                }
                            });
}

void ViewController::finishPresentation(const std::shared_ptr<ViewController>& presented,
                                        Completion completion) {
    // The presenter's view stays in the window until now, so it is there behind the newcomer
    // throughout the transition.
    if (presented->coversPresenter()) {
        if (view_) {
            view_->removeFromSuperview();
        }
        endAppearanceTransition();
    }
    presented->endAppearanceTransition();
    // Cleared after viewDidAppear but before the completion: a dismiss from viewDidAppear is
    // refused, while one from the completion passes the check.
    presented->beingPresented_ = false;
    if (const auto shownIn = presented->window()) {
        shownIn->updateStatusBar();
    }
    if (completion) {
        completion();
    }
}

void ViewController::dismiss(bool animated, Completion completion) {
    const auto host = presentationHost();
    std::shared_ptr<ViewController> presenter;
    std::shared_ptr<ViewController> presented;
    // What the host presents goes first, otherwise the host itself. If A presents B and B presents
    // C, a call on B picks C, and a call on C also picks C, with B as presenter. With neither link
    // the call ends without running the completion.
    if (host->presented_) {
        presenter = host;
        presented = host->presented_;
    } else if (auto below = host->presenting_.lock()) {
        presenter = below;
        presented = host;
    } else {
        return;
    }
    if (presented->beingPresented_ || presented->beingDismissed_) {
        consoleLine("Warning: Attempt to dismiss " + presented->description() +
                    " while a presentation or dismissal is in progress!");
        return;
    }
    // Controllers above the leaving one go first and without animation, so only one animated
    // transition remains.
    presented->dropPresentedChain();
    presented->beingDismissed_ = true;
    const bool covers = presented->coversPresenter();
    presented->beginAppearanceTransition(false, animated);
    const auto shownIn = presented->window();
    if (covers && shownIn) {
        // The presenter's view goes back beneath the leaving one before its viewWillAppear, and is
        // laid out at once so that it is ready when uncovered.
        const auto presenterView = presenter->view();
        shownIn->insertSubviewBelow(presenterView, presented->view());
        presenter->beginAppearanceTransition(true, animated);
        presenterView->layoutIfNeeded();
    }
    presenter->transition_.start(animated, presented->presentationDuration(),
                                 [weakPresenter = std::weak_ptr(presenter),
                                  weakPresented = std::weak_ptr(presented),
                                  completion = std::move(completion)]() mutable {
                                     const auto below = weakPresenter.lock();
                                     const auto leaving = weakPresented.lock();
                                     if (below && leaving) {
                                         below->finishDismissal(leaving, std::move(completion));
                                     }
                                 });
}

void ViewController::finishDismissal(const std::shared_ptr<ViewController>& presented,
                                     Completion completion) {
    // Read before the view is removed, because window() finds the window through the view.
    const auto shownIn = presented->window();
    if (presented->view_) {
        presented->view_->removeFromSuperview();
    }
    presented->endAppearanceTransition();
    if (presented->coversPresenter()) {
        endAppearanceTransition();
    }
    // The caller's strong reference keeps the controller alive here. Both links are cleared before
    // the completion, which can therefore present something new from the same host.
    presented_ = nullptr;
    presented->presenting_.reset();
    presented->beingDismissed_ = false;
    if (shownIn) {
        shownIn->updateStatusBar();
    }
    if (completion) {
        completion();
    }
}

void ViewController::dropPresentedChain() {
    // Settled before presented_ is read, since the end of a running dismissal clears that field.
    transition_.finishNow();
    if (!presented_) {
        return;
    }
    // Recursion empties the chain from the top down, so each controller hears its disappearance
    // after those above it. Begin and end run back to back around the view's removal, giving both
    // callbacks without a wait.
    presented_->dropPresentedChain();
    const auto presented = std::exchange(presented_, nullptr);
    presented->beginAppearanceTransition(false, false);
    if (presented->view_) {
        presented->view_->removeFromSuperview();
    }
    presented->endAppearanceTransition();
    presented->presenting_.reset();
    presented->beingPresented_ = false;
    presented->beingDismissed_ = false;
}

} // namespace platform::ui
