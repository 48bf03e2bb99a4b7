#pragma once

#include "platform/core/RunLoop.h"
#include "platform/ui/events/RecordedTransition.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform::ui {

class Layer;
class View;

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

struct AnimationOptions {
    // Runs until removed, never finishing by itself.
    bool repeat = false;
    // Plays forward then back, taking twice the duration.
    bool autoreverse = false;
    // Without it, the animated views take no touches while the animation runs.
    bool allowUserInteraction = false;
    bool beginFromCurrentState = false;
    AnimationCurve curve = AnimationCurve::EaseInOut;
};

using AnimationChanges = std::function<void()>;
// Told whether the animation ran to its end (false when it was cut off).
using AnimationCompletion = std::function<void(bool finished)>;

// Animations apply their changes to the views at once; what takes time is only the completion,
// which runs after delay plus duration on the main run loop's clock. The views changed inside
// `changes` are the animation's views: removing their layers' animations, or taking them out of
// their window, cuts it off.
void animate(double duration, const AnimationChanges& changes, AnimationCompletion completion = {});
void animate(double duration, double delay, const AnimationOptions& options, const AnimationChanges& changes,
             AnimationCompletion completion = {});
void animateWithSpring(double duration, double delay, double dampingRatio, double initialVelocity,
                       const AnimationOptions& options, const AnimationChanges& changes,
                       AnimationCompletion completion = {});
// A built-in transition of the whole view, recorded on it; `changes` usually swaps its content.
void transition(View& view, double duration, ViewTransitionKind kind, const AnimationOptions& options,
                const AnimationChanges& changes, AnimationCompletion completion = {});

// The older begin–commit form: changes made between the two are animated together with the
// duration, delay and transition set meanwhile. Blocks nest.
void beginAnimations();
void setAnimationDuration(double seconds);
void setAnimationDelay(double seconds);
void setAnimationCurve(AnimationCurve curve);
void setAnimationTransition(ViewTransitionKind kind, View& view);
void commitAnimations();

// Keeps the running animations of the main thread, and the animation blocks being written.
class AnimationTracker {
public:
    static AnimationTracker& shared();

    // The script driver waits for these to end; repeating animations never do.
    bool hasFiniteAnimationsPending() const;
    bool hasAnimations(const Layer& layer) const;
    // Whether a running animation of this layer keeps its view from touches.
    bool blocksInteraction(const Layer& layer) const;
    // Ends the layer's animations at once with finished = false.
    void cutOff(const Layer& layer);

    // Called by views when an animatable property changes, so that an open block knows its views.
    void noteChange(const std::shared_ptr<Layer>& layer);

    // An animation block: what is changed between open and commit is animated together.
    struct Block {
        std::vector<std::weak_ptr<Layer>> layers;
        double duration = 0.2;
        double delay = 0;
        AnimationOptions options;
        std::weak_ptr<View> transitionView;
        ViewTransitionKind transitionKind = ViewTransitionKind::None;
    };
    Block& openBlock();
    // The innermost open block; nothing when none is open.
    Block* currentBlock();
    // Closes the innermost block: records its view transition, then starts its animation.
    void commitBlock(AnimationCompletion completion = {});

    // A finite animation of a layer without completion: a layer transition.
    void addTimedAnimation(const std::shared_ptr<Layer>& layer, double duration);

private:
    struct Running {
        std::uint64_t id;
        std::vector<std::weak_ptr<Layer>> layers;
        bool finite;
        bool allowUserInteraction;
        AnimationCompletion completion;
        platform::ScheduledTimer timer;

        bool isLive() const;
    };
    void finish(std::uint64_t id, bool finished);

    std::vector<Block> blocks_;
    std::vector<Running> running_;
    std::uint64_t nextId_ = 1;
};

} // namespace platform::ui
