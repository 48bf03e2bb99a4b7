/*
 * Keeps the layer tree and the records of a layer's animations. A superlayer owns its sublayers
 * and each points back weakly, so every move has to change both sides. Timed animations are also
 * handed to the shared AnimationTracker, and it, not the records here, answers whether something
 * is running.
 */
#include "platform/ui/views/Layer.h"

#include "platform/ui/events/Animation.h"

#include <algorithm>

namespace platform::ui {

bool Layer::isSelfOrAncestor(const Layer* layer) const {
    for (auto ancestor = weak_from_this().lock(); ancestor; ancestor = ancestor->superlayer()) {
        if (ancestor.get() == layer) {
            return true;
        }
    }
    // A layer not held by a shared_ptr gives the loop nothing to walk, so this still catches the
    // layer itself.
    return layer == this;
}

void Layer::addSublayer(const std::shared_ptr<Layer>& layer) {
    insertSublayer(layer, sublayers_.size());
}

void Layer::insertSublayer(const std::shared_ptr<Layer>& layer, std::size_t index) {
    if (!layer || isSelfOrAncestor(layer.get())) {
        return;
    }
    const std::shared_ptr<Layer> keepAlive = layer;
    layer->removeFromSuperlayer();
    // Clamped after the removal, since a move within the same superlayer shortens the list: of
    // three sublayers, one moved to index 3 finds two left and goes in at 2.
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), layer);
    layer->superlayer_ = weak_from_this();
}

void Layer::removeFromSuperlayer() {
    const auto parent = superlayer();
    if (!parent) {
        return;
    }
    auto& siblings = parent->sublayers_;
    const auto self =
        std::find_if(siblings.begin(), siblings.end(),
                     [this](const std::shared_ptr<Layer>& sibling) { return sibling.get() == this; });
    // Cleared before the erase, which may drop the last reference to this layer; no member is
    // touched after it.
    superlayer_.reset();
    if (self != siblings.end()) {
        siblings.erase(self);
    }
}

void Layer::addTransition(LayerTransition transition, std::string key) {
    transition.key = std::move(key);
    if (const auto self = weak_from_this().lock()) {
        AnimationTracker::shared().addTimedAnimation(self, transition.duration);
    }
    transitions_.push_back(std::move(transition));
}

void Layer::addAnimation(PropertyAnimation animation, std::string key) {
    animation.key = std::move(key);
    if (const auto self = weak_from_this().lock()) {
        AnimationTracker::shared().addTimedAnimation(self, animation.totalDuration());
    }
    // Only the record is replaced here; the tracker has already been given the new animation's
    // duration.
    std::erase_if(animations_, [&](const PropertyAnimation& known) { return known.key == animation.key; });
    animations_.push_back(std::move(animation));
}

const PropertyAnimation* Layer::animationForKey(const std::string& key) const {
    const auto found = std::find_if(animations_.begin(), animations_.end(),
                                    [&](const PropertyAnimation& known) { return known.key == key; });
    // The pointer leads into the vector of records, so it must not be kept across a later
    // addAnimation.
    return found == animations_.end() ? nullptr : &*found;
}

void Layer::removeAllAnimations() {
    AnimationTracker::shared().cutOff(*this);
}

bool Layer::hasAnimations() const {
    return AnimationTracker::shared().hasAnimations(*this);
}

} // namespace platform::ui
