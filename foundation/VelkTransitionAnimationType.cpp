/*
 * Plays the animations for pushes and pops and keeps the transition stack in step with them. A
 * push records its type, starts the animation and performs the platform push itself; a pop takes
 * the top type off and starts only the reverse animation, leaving the real pop to the caller.
 * Layer transitions and grow start before the screen changes, whereas curl and flip wrap a push
 * inside their animation block.
 */
#include "foundation/VelkTransitionAnimationType.h"

#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/events/Animation.h"
#include "platform/ui/views/View.h"

#include <optional>

namespace harrowmere {
namespace {

using platform::graphics::AffineTransform;
using platform::ui::LayerTransition;
using platform::ui::LayerTransitionSubtype;
using platform::ui::LayerTransitionType;
using platform::ui::TimingFunction;
using platform::ui::View;
using platform::ui::ViewTransitionKind;

constexpr double layerTransitionDuration = 0.35;
constexpr double viewTransitionDuration = 0.75;
constexpr double growDuration = 0.5;
constexpr const char* layerTransitionKey = "Animate";

// Prepares the layer for the change that follows, so call it before the push or pop. The subtype
// is the direction and stays empty for a fade, which has none.
void addLayerTransition(View& view, LayerTransitionType type, std::optional<LayerTransitionSubtype> subtype) {
    view.layer().addTransition(LayerTransition{.type = type,
                                               .subtype = subtype,
                                               .duration = layerTransitionDuration,
                                               .timingFunction = TimingFunction::Default},
                               layerTransitionKey);
}

// The grow animation is the same both ways: from a speck to full size.
void grow(View& view) {
    platform::ui::beginAnimations();
    // At 0.01 a view 400 wide starts out 4 wide. The identity set below is also the final state,
    // so no scaling remains on the view.
    view.setTransform(AffineTransform::scale(0.01, 0.01));
    platform::ui::setAnimationDuration(growDuration);
    view.setTransform(AffineTransform::identity());
    platform::ui::commitAnimations();
}

// A view transition whose block holds `changeInside`, or commits before the caller changes the
// view when there is nothing to run inside.
template <class Change> void viewTransition(View& view, ViewTransitionKind kind, Change&& changeInside) {
    platform::ui::beginAnimations();
    platform::ui::setAnimationDuration(viewTransitionDuration);
    platform::ui::setAnimationTransition(kind, view);
    changeInside();
    platform::ui::commitAnimations();
}

} // namespace

void VelkTransitionAnimationType::animatePush(View& view,
                                              platform::ui::NavigationController& navigationController,
                                              const std::shared_ptr<platform::ui::ViewController>& controller,
                                              VelkTransitionStack& transitions) {
    // Copied first, because the pending type is reset at the end.
    const VelkTransitionTypes type = transitions.pendingTransitionType;
    transitions.transitionStack.push_back(type);
    const auto push = [&] {
        // The qualified call goes straight to the platform's push. A plain call would reach the
        // override in VelkNavigationController, which calls animatePush again without end. No
        // platform animation is asked for, as this class supplies its own.
        navigationController.NavigationController::pushViewController(controller, false);
    };
    switch (type) {
    case VelkTransitionTypes::normal:
    case VelkTransitionTypes::none:
        push();
        break;
    case VelkTransitionTypes::fade:
        addLayerTransition(view, LayerTransitionType::Fade, std::nullopt);
        push();
        break;
    case VelkTransitionTypes::slideUp:
        addLayerTransition(view, LayerTransitionType::Push, LayerTransitionSubtype::FromTop);
        push();
        break;
    case VelkTransitionTypes::slideDown:
        addLayerTransition(view, LayerTransitionType::Push, LayerTransitionSubtype::FromBottom);
        push();
        break;
    // Curl and flip animate the change made within their block, so the push is handed in to run
    // before the commit.
    case VelkTransitionTypes::curl:
        viewTransition(view, ViewTransitionKind::CurlUp, push);
        break;
    case VelkTransitionTypes::flip:
        viewTransition(view, ViewTransitionKind::FlipFromRight, push);
        break;
    case VelkTransitionTypes::grow:
        grow(view);
        push();
        break;
    }
    // Outside a push the pending type is thus normal again, and the next push does not inherit
    // this one.
    transitions.pendingTransitionType = VelkTransitionTypes::normal;
}

void VelkTransitionAnimationType::animatePop(View& view, VelkTransitionStack& transitions) {
    // Calling back() on an empty vector is undefined, so an unmatched pop ends here.
    if (transitions.transitionStack.empty()) {
        return;
    }
    const VelkTransitionTypes type = transitions.transitionStack.back();
    // The entry is consumed here, so the caller must not remove it a second time.
    transitions.transitionStack.pop_back();
    const auto nothingInside = [] {};
    switch (type) {
    // Nothing is played for these two, but the entry is still gone.
    case VelkTransitionTypes::normal:
    case VelkTransitionTypes::none:
        break;
    case VelkTransitionTypes::fade:
        addLayerTransition(view, LayerTransitionType::Fade, std::nullopt);
        break;
    // Directions are swapped against the push: slideUp came in with FromTop and leaves with
    // FromBottom.
    case VelkTransitionTypes::slideUp:
        addLayerTransition(view, LayerTransitionType::Push, LayerTransitionSubtype::FromBottom);
        break;
    case VelkTransitionTypes::slideDown:
        addLayerTransition(view, LayerTransitionType::Push, LayerTransitionSubtype::FromTop);
        break;
    // The caller pops only after this returns, so the block is committed empty; CurlDown and
    // FlipFromLeft undo the CurlUp and FlipFromRight of the push.
    case VelkTransitionTypes::curl:
        viewTransition(view, ViewTransitionKind::CurlDown, nothingInside);
        break;
    case VelkTransitionTypes::flip:
        viewTransition(view, ViewTransitionKind::FlipFromLeft, nothingInside);
        break;
    case VelkTransitionTypes::grow:
        grow(view);
        break;
    }
}

} // namespace harrowmere
