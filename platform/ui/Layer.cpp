#include "platform/ui/Layer.h"

#include <algorithm>

namespace platform::ui {

bool Layer::isSelfOrAncestor(const Layer* layer) const {
    for (auto ancestor = weak_from_this().lock(); ancestor; ancestor = ancestor->superlayer()) {
        if (ancestor.get() == layer) {
            return true;
        }
    }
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
    superlayer_.reset();
    if (self != siblings.end()) {
        siblings.erase(self);
    }
}

} // namespace platform::ui
