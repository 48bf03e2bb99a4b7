#pragma once

#include "platform/core/Object.h"
#include "platform/ui/controllers/StoryboardSegue.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

class ViewController;

// The stand-in for the nibs and storyboards that ship with the application: each name maps to
// the code that builds that view tree or controller and connects its outlets. Layouts are
// part of the application, so asking for one that is not registered stops the program with a
// fatal error that names it, as for any missing bundle resource.
class LayoutRegistry {
public:
    // Builds a nib's top-level objects, connecting outlets to the owner when there is one.
    using NibBuilder =
        std::function<std::vector<std::shared_ptr<Object>>(const std::shared_ptr<Object>& owner)>;
    using SceneBuilder = std::function<std::shared_ptr<ViewController>()>;

    static LayoutRegistry& shared();

    void registerNib(std::string name, NibBuilder build);
    // The initial scene is what instantiateInitialViewController makes.
    void registerScene(std::string storyboard, std::string identifier, SceneBuilder build,
                       bool initial = false);
    void registerSegue(std::string storyboard, std::string identifier, std::string destinationScene,
                       StoryboardSegue::Kind kind);

    bool hasNib(const std::string& name) const { return nibs_.contains(name); }
    bool hasStoryboard(const std::string& name) const { return storyboards_.contains(name); }

    std::vector<std::shared_ptr<Object>> instantiateNib(const std::string& name,
                                                        const std::shared_ptr<Object>& owner = nullptr) const;
    // Controllers made from a storyboard know its name, for their segues.
    std::shared_ptr<ViewController> instantiateInitialViewController(const std::string& storyboard) const;
    std::shared_ptr<ViewController> instantiateViewController(const std::string& storyboard,
                                                              const std::string& identifier) const;
    StoryboardSegue makeSegue(const std::string& storyboard, const std::string& identifier,
                              const std::shared_ptr<ViewController>& source) const;

private:
    struct Segue {
        std::string destination;
        StoryboardSegue::Kind kind;
    };
    struct Storyboard {
        std::string initialScene;
        std::map<std::string, SceneBuilder> scenes;
        std::map<std::string, Segue> segues;
    };

    const Storyboard& storyboard(const std::string& name) const;

    std::map<std::string, NibBuilder> nibs_;
    std::map<std::string, Storyboard> storyboards_;
};

} // namespace platform::ui
