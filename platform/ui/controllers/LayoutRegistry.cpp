/*
 * Maps layout names to builder functions, in one registry per process state. Registration only
 * fills the maps; an instantiate call looks up the builder, runs it and hands back what it built,
 * and a missing name ends in fatalError. The initial scene and the segues hold scene identifiers,
 * not controllers, and both resolve them through instantiateViewController(), so a wrong
 * identifier shows only on use.
 */
#include "platform/ui/controllers/LayoutRegistry.h"

#include "platform/core/FatalError.h"
#include "platform/core/ProcessState.h"
#include "platform/ui/controllers/ViewController.h"

#include <string_view>

namespace platform::ui {

namespace {

std::string quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

} // namespace

LayoutRegistry& LayoutRegistry::shared() {
    return ProcessState::current().member<LayoutRegistry>([] { return new LayoutRegistry; });
}

void LayoutRegistry::registerNib(std::string name, NibBuilder build) {
    // Registering a name again replaces the earlier builder.
    nibs_[std::move(name)] = std::move(build);
}

void LayoutRegistry::registerScene(std::string storyboard, std::string identifier, SceneBuilder build,
                                   bool initial) {
    // The first mention creates the storyboard, so its scenes and segues may be registered in any
    // order.
    Storyboard& board = storyboards_[std::move(storyboard)];
    if (initial) {
        // Copied here, before the identifier is moved into the map below. The last scene
        // registered as initial wins.
        board.initialScene = identifier;
    }
    board.scenes[std::move(identifier)] = std::move(build);
}

void LayoutRegistry::registerSegue(std::string storyboard, std::string identifier,
                                   std::string destinationScene, StoryboardSegue::Kind kind) {
    // The destination is a scene of the same storyboard, as makeSegue() looks it up under the same
    // name; it may be registered after the segue.
    storyboards_[std::move(storyboard)].segues[std::move(identifier)] = {std::move(destinationScene), kind};
}

std::vector<std::shared_ptr<Object>>
LayoutRegistry::instantiateNib(const std::string& name, const std::shared_ptr<Object>& owner) const {
    const auto found = nibs_.find(name);
    if (found == nibs_.end()) {
        fatalError("Could not load the nib named " + quoted(name) + " from the application bundle");
    }
    // A copy, so that a builder may register further layouts while it runs.
    const NibBuilder build = found->second;
    return build(owner);
}

const LayoutRegistry::Storyboard& LayoutRegistry::storyboard(const std::string& name) const {
    const auto found = storyboards_.find(name);
    if (found == storyboards_.end()) {
        fatalError("Could not find a storyboard named " + quoted(name) + " in the application bundle");
    }
    return found->second;
}

std::shared_ptr<ViewController>
LayoutRegistry::instantiateInitialViewController(const std::string& name) const {
    const Storyboard& board = storyboard(name);
    if (board.initialScene.empty()) {
        fatalError("The storyboard " + quoted(name) + " has no initial view controller");
    }
    return instantiateViewController(name, board.initialScene);
}

std::shared_ptr<ViewController>
LayoutRegistry::instantiateViewController(const std::string& name, const std::string& identifier) const {
    const Storyboard& board = storyboard(name);
    const auto found = board.scenes.find(identifier);
    if (found == board.scenes.end()) {
        fatalError("The storyboard " + quoted(name) + " has no view controller with the identifier " +
                   quoted(identifier));
    }
    // A copy for the same reason as in instantiateNib(): the builder may even replace its own
    // entry.
    const SceneBuilder build = found->second;
    auto controller = build();
    if (!controller) {
        fatalError("The scene " + quoted(identifier) + " of the storyboard " + quoted(name) +
                   " made no view controller");
    }
    // Set after the builder has returned, so the builder itself cannot rely on the name.
    controller->setStoryboardName(name);
    return controller;
}

StoryboardSegue LayoutRegistry::makeSegue(const std::string& name, const std::string& identifier,
                                          const std::shared_ptr<ViewController>& source) const {
    // An unknown storyboard and an unknown segue both leave this null and end in one message that
    // describes the source controller, which must not be null.
    const Segue* segue = nullptr;
    if (const auto board = storyboards_.find(name); board != storyboards_.end()) {
        if (const auto found = board->second.segues.find(identifier); found != board->second.segues.end()) {
            segue = &found->second;
        }
    }
    if (!segue) {
        fatalError(source->description() + " has no segue with the identifier " + quoted(identifier));
    }
    // Makes a new destination controller on each call. Its builder may register more layouts
    // meanwhile: map entries do not move when others are added, so `segue` stays valid.
    return {identifier, source, instantiateViewController(name, segue->destination), segue->kind};
}

} // namespace platform::ui
