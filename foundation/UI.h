#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/ActivityIndicatorView.h"
#include "platform/ui/views/View.h"

#include <functional>
#include <memory>

namespace harrowmere {

// View utilities shared by many screens, above all the loading screen that covers the whole
// interface while the configuration reloads. The loading screen is not remembered: it is any
// activity indicator that is a direct subview of the key window.
class UI {
public:
    static UI& shared();

    // Adds a new loading screen to the key window and fades it in over 0.5 s; the completion
    // runs when it is opaque, also when there is no key window to show it in.
    void fadeInLoadingScreen(std::function<void()> completion = {});
    // Fades out every loading screen over 0.3 s, then removes them. Without one it only
    // prints that the call is misplaced.
    void removeLoadingScreen();

    // The controller presented last over the key window's root; nothing without a root.
    static std::shared_ptr<platform::ui::ViewController> topViewController();
    static void addShadow(platform::ui::View& view);
    // A large dark-grey spinner over the usable screen, not yet added to any view.
    static std::shared_ptr<platform::ui::ActivityIndicatorView> screenActivityIndicator();
};

// An activity indicator already spinning.
std::shared_ptr<platform::ui::ActivityIndicatorView>
makeActivityIndicator(const platform::graphics::Rect& frame, platform::ui::ActivityIndicatorViewStyle style);

void addDropShadow(platform::ui::View& view);

// The tag of the loading views that screens put in their own trees.
inline constexpr int loadingViewTag = 8989;

// Removes, depth first, the first subview tagged as a loading view from each view it visits;
// the first tagged subview of a view ends the walk of that view.
void killLoadingScreen(platform::ui::View& view);

} // namespace harrowmere
