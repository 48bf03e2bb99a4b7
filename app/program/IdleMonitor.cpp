#include "app/program/IdleMonitor.h"

#include "app/program/ViewInspection.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/AlertView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/events/Animation.h"
#include "platform/ui/views/ImageView.h"
#include "platform/web/WebView.h"
#include "runtime/JSONManager.h"
#include "runtime/VelkApplication.h"

#include <algorithm>

namespace harrowmere::program {
namespace {

bool playsEndlessGif(const platform::ui::View& view) {
    const auto* imageView = dynamic_cast<const platform::ui::ImageView*>(&view);
    return imageView != nullptr && imageView->isAnimatingGif() && imageView->gifLoopCount() <= 0;
}

bool treeHasEndlessGif(platform::ui::View& root) {
    const auto entries = viewsInDrawingOrder(root);
    return std::ranges::any_of(entries, [](const TreeEntry& entry) { return playsEndlessGif(*entry.view); });
}

// Screens out of the window (the other tabs, those under the top of a stack) keep their GIFs
// playing, so every loaded screen counts.
bool controllerHasEndlessGif(platform::ui::ViewController& controller) {
    if (controller.isViewLoaded() && treeHasEndlessGif(*controller.view())) {
        return true;
    }
    return std::ranges::any_of(controller.children(),
                               [](const auto& child) { return controllerHasEndlessGif(*child); });
}

} // namespace

bool IdleMonitor::rootInterfaceInstalled() {
    return VelkApplication::shared()->rootNav != nullptr;
}

bool IdleMonitor::configurationLoaded() {
    return rootInterfaceInstalled() || JSONManager::defaultManager().finishedLoads() > 0;
}

bool IdleMonitor::configurationSettled() {
    return configurationLoaded() || platform::ui::AlertView::current() != nullptr;
}

bool IdleMonitor::isIdle() const {
    return configurationSettled() && !backgroundWorkPending() && !layoutPending() &&
           !platform::ui::AnimationTracker::shared().hasFiniteAnimationsPending() && !dispatchDueSoon() &&
           platform::net::HttpClient::shared().requestsUnderWay() == 0 &&
           platform::web::WebView::pagesLoading() == 0;
}

bool IdleMonitor::backgroundWorkPending() {
    // The queue first: a job has posted its completion before it stops counting, so the main
    // loop, asked second, has it.
    return platform::BackgroundQueue::global().hasWork() || platform::RunLoop::main().hasPostedWork();
}

bool IdleMonitor::layoutPending() const {
    const auto entries = viewsInDrawingOrder(window_);
    return std::ranges::any_of(entries, [](const TreeEntry& entry) { return entry.view->needsLayout(); });
}

bool IdleMonitor::dispatchDueSoon() const {
    auto& loop = platform::RunLoop::main();
    const auto due = loop.nextOneShotDueTime();
    if (!due || *due - loop.now() > dispatchHorizon) {
        return false;
    }
    // The run loop names only its earliest dispatch, and an endless GIF posts its next frame
    // every tenth of a second or so: while one plays, dispatches cannot be told apart and
    // none is waited for.
    if (treeHasEndlessGif(window_)) {
        return false;
    }
    std::vector<std::shared_ptr<platform::ui::ViewController>> controllers = window_.presentedChain();
    controllers.push_back(window_.rootViewController());
    return std::ranges::none_of(controllers, [](const auto& controller) {
        return controller != nullptr && controllerHasEndlessGif(*controller);
    });
}

} // namespace harrowmere::program
