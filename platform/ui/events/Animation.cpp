/*
 * Keeps account of which layers are being animated and when each animation ends, without computing
 * any frames between. Opening a block pushes it on a stack, layer changes are noted in the
 * innermost one, and committing turns it into a running entry, with a timer if it is finite. The
 * timer or a cut-off ends the entry and runs its completion. The functions taking a closure and
 * the begin and commit pair share this one stack, so they can be nested, and each opened block
 * needs its commit.
 */
#include "platform/ui/events/Animation.h"

#include "platform/core/ProcessState.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/View.h"

#include <algorithm>

namespace platform::ui {

namespace {

// Compares identity, not content. A layer that has died locks to null and so matches nothing.
bool holds(const std::vector<std::weak_ptr<Layer>>& layers, const Layer& layer) {
    return std::any_of(layers.begin(), layers.end(),
                       [&layer](const std::weak_ptr<Layer>& held) { return held.lock().get() == &layer; });
}

} // namespace

AnimationTracker& AnimationTracker::shared() {
    return ProcessState::current().member<AnimationTracker>([] { return new AnimationTracker; });
}

// A finite animation whose timer the run loop dropped (a test's loop starting afresh) never
// ends, and so is not running either.
bool AnimationTracker::Running::isLive() const {
    // A repeating animation has no timer and counts as live until it is cut off.
    return !finite || (timer && timer->isValid());
}

// Repeating animations are left out because they have no end to wait for.
bool AnimationTracker::hasFiniteAnimationsPending() const {
    return std::any_of(running_.begin(), running_.end(),
                       [](const Running& running) { return running.finite && running.isLive(); });
}

bool AnimationTracker::hasAnimations(const Layer& layer) const {
    return std::any_of(running_.begin(), running_.end(), [&layer](const Running& running) {
        return running.isLive() && holds(running.layers, layer);
    });
}

bool AnimationTracker::blocksInteraction(const Layer& layer) const {
    return std::any_of(running_.begin(), running_.end(), [&layer](const Running& running) {
        return running.isLive() && !running.allowUserInteraction && holds(running.layers, layer);
    });
}

// The ids are gathered first because finish erases from running_ and its completion may start or
// end other animations, which would upset a loop over the list. An animation touching this layer
// ends as a whole, including its other layers, and its completion gets false.
void AnimationTracker::cutOff(const Layer& layer) {
    std::vector<std::uint64_t> affected;
    for (const Running& running : running_) {
        if (holds(running.layers, layer)) {
            affected.push_back(running.id);
        }
    }
    for (const std::uint64_t id : affected) {
        finish(id, false);
    }
}

// With no block open the change is not animated and leaves no record. In nested blocks only the
// innermost takes the layer, once however often it changes.
void AnimationTracker::noteChange(const std::shared_ptr<Layer>& layer) {
    if (blocks_.empty() || !layer) {
        return;
    }
    auto& layers = blocks_.back().layers;
    if (!holds(layers, *layer)) {
        layers.push_back(layer);
    }
}

AnimationTracker::Block& AnimationTracker::openBlock() {
    return blocks_.emplace_back();
}

AnimationTracker::Block* AnimationTracker::currentBlock() {
    return blocks_.empty() ? nullptr : &blocks_.back();
}

// A commit without an open block is ignored, and its completion is dropped with it.
void AnimationTracker::commitBlock(AnimationCompletion completion) {
    if (blocks_.empty()) {
        return;
    }
    Block block = std::move(blocks_.back());
    blocks_.pop_back();
    // The view's layer joins the block even if no change touched it, so a transition with an empty
    // closure still counts as animating that view. A view that has died is skipped.
    if (const auto view = block.transitionView.lock();
        view && block.transitionKind != ViewTransitionKind::None) {
        view->transitions_.push_back({block.transitionKind, block.duration});
        if (!holds(block.layers, view->layer())) {
            block.layers.push_back(view->layer_);
        }
    }

    Running running{nextId_++,
                    std::move(block.layers),
                    !block.options.repeat,
                    block.options.allowUserInteraction,
                    std::move(completion),
                    {}};
    // Reversing doubles the duration but not the delay: delay 0.5 and duration 1 give 2.5 seconds.
    // A repeating block gets no timer, so its completion waits for a cut-off.
    if (running.finite) {
        const double seconds = block.delay + block.duration * (block.options.autoreverse ? 2 : 1);
        // A negative total is raised to zero. The timer carries the id rather than a pointer,
        // since entries move about as running_ changes.
        running.timer = RunLoop::main().scheduleTimer(std::max(seconds, 0.0), false,
                                                      [this, id = running.id](Timer&) { finish(id, true); });
    }
    running_.push_back(std::move(running));
}

// Makes a running entry directly, apart from any open block. It is finite, lets touches through
// and has no completion.
void AnimationTracker::addTimedAnimation(const std::shared_ptr<Layer>& layer, double duration) {
    Running running{nextId_++, {layer}, true, true, {}, {}};
    running.timer = RunLoop::main().scheduleTimer(std::max(duration, 0.0), false,
                                                  [this, id = running.id](Timer&) { finish(id, true); });
    running_.push_back(std::move(running));
}

// An unknown id is ignored, so a timer firing after a cut-off does nothing and a completion cannot
// run twice.
void AnimationTracker::finish(std::uint64_t id, bool finished) {
    const auto found = std::find_if(running_.begin(), running_.end(),
                                    [id](const Running& running) { return running.id == id; });
    if (found == running_.end()) {
        return;
    }
    // The entry leaves the list before its completion runs, so the completion may start new
    // animations and no longer sees this one as running.
    Running ended = std::move(*found);
    running_.erase(found);
    ended.timer.reset();
    if (ended.completion) {
        ended.completion(finished);
    }
}

void animate(double duration, const AnimationChanges& changes, AnimationCompletion completion) {
    animate(duration, 0, {}, changes, std::move(completion));
}

void animate(double duration, double delay, const AnimationOptions& options, const AnimationChanges& changes,
             AnimationCompletion completion) {
    AnimationTracker& tracker = AnimationTracker::shared();
    AnimationTracker::Block& block = tracker.openBlock();
    // The block is filled in before the closure runs, because the closure may open and commit
    // nested blocks. An empty closure still makes an animation that lasts its time and then runs
    // the completion.
    block.duration = duration;
    block.delay = delay;
    block.options = options;
    if (changes) {
        changes();
    }
    tracker.commitBlock(std::move(completion));
}

// The spring shapes only the motion in between, which nothing here draws.
void animateWithSpring(double duration, double delay, double, double, const AnimationOptions& options,
                       const AnimationChanges& changes, AnimationCompletion completion) {
    animate(duration, delay, options, changes, std::move(completion));
}

void transition(View& view, double duration, ViewTransitionKind kind, const AnimationOptions& options,
                const AnimationChanges& changes, AnimationCompletion completion) {
    AnimationTracker& tracker = AnimationTracker::shared();
    AnimationTracker::Block& block = tracker.openBlock();
    block.duration = duration;
    block.options = options;
    // Held weakly, so the block does not keep the view alive; commitBlock locks it again.
    block.transitionView = view.weak_from_this();
    block.transitionKind = kind;
    if (changes) {
        changes();
    }
    tracker.commitBlock(std::move(completion));
}

// The block stays open after this call returns, collecting layer changes until commitAnimations
// closes it.
void beginAnimations() {
    AnimationTracker::shared().openBlock();
}

// Like the other setters, this acts on the innermost open block and does nothing outside one. The
// duration is read at commit, so it may be set after the changes it applies to.
void setAnimationDuration(double seconds) {
    if (auto* block = AnimationTracker::shared().currentBlock()) {
        block->duration = seconds;
    }
}

void setAnimationDelay(double seconds) {
    if (auto* block = AnimationTracker::shared().currentBlock()) {
        block->delay = seconds;
    }
}

void setAnimationCurve(AnimationCurve curve) {
    if (auto* block = AnimationTracker::shared().currentBlock()) {
        block->options.curve = curve;
    }
}

void setAnimationTransition(ViewTransitionKind kind, View& view) {
    if (auto* block = AnimationTracker::shared().currentBlock()) {
        block->transitionKind = kind;
        block->transitionView = view.weak_from_this();
    }
}

void commitAnimations() {
    AnimationTracker::shared().commitBlock();
}

} // namespace platform::ui
