#pragma once

#include "runtime/VelkItem.h"
#include "runtime/VelkScreen.h"
#include "runtime/VelkTab.h"
#include "runtime/VelkTheme.h"

#include <memory>
#include <string_view>
#include <vector>

namespace platform::ui {
class NavigationController;
class ViewController;
} // namespace platform::ui

namespace harrowmere {

class VelkViewController;

// The one shared model of the running app: what the configuration parse made of the
// configuration, the root container and the screen on top. Main thread only.
class VelkApplication : public platform::Object {
public:
    // Made empty on first use. The refresh path replaces it with a new empty model before it
    // downloads the configuration again; holders of the old one keep it alive.
    static std::shared_ptr<VelkApplication> shared();
    static void setShared(std::shared_ptr<VelkApplication> model);

    // The configuration's root object as received.
    JsonVars jsonVars;
    std::vector<std::shared_ptr<VelkTab>> tabs;
    // The configuration's screens in file order, snippet placeholders included, then the
    // screens of the snippet files in the order their answers arrived.
    std::vector<std::shared_ptr<VelkScreen>> screens;
    // The first is the theme every screen falls back to.
    std::vector<std::shared_ptr<VelkTheme>> themes;
    // One object per global variable, by name; each holds its current value under "value".
    platform::Json globalVariables = platform::Json::object();
    // The tab bar controller with tabs, else the single navigation controller.
    std::shared_ptr<platform::ui::ViewController> rootNav;
    // The screen most recently registered; never cleared.
    std::shared_ptr<platform::ui::ViewController> currentScreen;
    // The root object's "globalSettings".
    platform::Json globalSettings = platform::Json::object();

    // The height that designed menus and free-form screens scale their design canvas to: the
    // current screen's usable height, or the main screen's height before any screen exists.
    double screenHeight() const;
    // What the tab bar and the banner leave of a view's height, both lying over its bottom.
    double usableHeight(double viewHeight) const;

    // The first screen of the shared model with that id that is no snippet placeholder; an
    // empty item, never nothing, when no screen carries the id.
    std::shared_ptr<VelkItem> getScreenDataByItemId(std::string_view itemId) const;

    // The item factory, on the shared model whatever instance is asked: the screen controller
    // that the item opens, titled with its nickname and registered as the current screen; or
    // nothing, when the item ran as an action (or waits for an ad attempt to end) or names no
    // screen class. `menuItemData` has no effect. The caller pushes what comes back.
    std::shared_ptr<VelkViewController>
    handleTapToLoad(const std::shared_ptr<VelkItem>& item,
                    const std::shared_ptr<platform::Object>& menuItemData,
                    const std::shared_ptr<platform::ui::NavigationController>& controller);
};

} // namespace harrowmere
