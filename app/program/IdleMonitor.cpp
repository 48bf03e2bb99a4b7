#include "app/program/IdleMonitor.h"

#include "app/program/ViewInspection.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
#include "runtime/VelkApplication.h"

#include <algorithm>

namespace harrowmere::program {
namespace {

bool playsEndlessGif(const platform::ui::View& view) {
    const auto* imageView = dynamic_cast<const platform::ui::ImageView*>(&view);
    return imageView != nullptr && imageView->isAnimatingGif() && imageView->gifLoopCount() <= 0;
}

} // namespace

bool IdleMonitor::rootInterfaceInstalled() {
    return VelkApplication::shared()->rootNav != nullptr;
}

bool IdleMonitor::configurationSettled() {
    return rootInterfaceInstalled() || platform::ui::AlertView::current() != nullptr;
}

bool IdleMonitor::isIdle() const {
    return configurationSettled() && !layoutPending() &&
           !platform::ui::AnimationTracker::shared().hasFiniteAnimationsPending() && !dispatchDueSoon();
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
    // every few hundredths of a second: while one plays, that dispatch cannot be told from
    // others and is not waited for.
    const auto entries = viewsInDrawingOrder(window_);
    return std::ranges::none_of(entries, [](const TreeEntry& entry) { return playsEndlessGif(*entry.view); });
}

} // namespace harrowmere::program
