#include "platform/kits/SceneNode.h"

#include <algorithm>

namespace platform::kits {

void SceneNode::addChildNode(const std::shared_ptr<SceneNode>& child) {
    if (!child) {
        return;
    }
    for (const SceneNode* node = this; node != nullptr; node = node->parent_.lock().get()) {
        if (node == child.get()) {
            return;
        }
    }
    child->removeFromParentNode();
    child->parent_ = weak_from_this();
    children_.push_back(child);
}

void SceneNode::removeFromParentNode() {
    if (const auto parent = parent_.lock()) {
        std::erase_if(parent->children_, [this](const auto& child) { return child.get() == this; });
    }
    parent_.reset();
}

std::shared_ptr<SceneNode> SceneNode::clone() const {
    auto copy = std::make_shared<SceneNode>();
    copy->name = name;
    copy->position = position;
    copy->eulerAngles = eulerAngles;
    copy->scale = scale;
    copy->camera = camera;
    copy->geometry = geometry;
    copy->constraints = constraints;
    for (const auto& child : children_) {
        copy->addChildNode(child->clone());
    }
    return copy;
}

Transform3D SceneNode::localTransform() const {
    return Transform3D::fromParts(position, eulerAngles, scale);
}

Transform3D SceneNode::worldTransform() const {
    const auto parent = parent_.lock();
    return parent ? parent->worldTransform() * localTransform() : localTransform();
}

std::shared_ptr<SceneNode> SceneNode::firstNodeWithCamera() {
    if (camera) {
        return shared_from_this();
    }
    for (const auto& child : children_) {
        if (auto found = child->firstNodeWithCamera()) {
            return found;
        }
    }
    return nullptr;
}

} // namespace platform::kits
