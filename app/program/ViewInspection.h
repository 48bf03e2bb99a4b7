#pragma once

#include "platform/graphics/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {
class View;
class Window;
} // namespace platform::ui

namespace harrowmere::program {

// The texts a view shows to a person: its text, title or label (a tab's title, a bar
// button's title). Most views show none.
std::vector<std::string> shownTexts(const platform::ui::View& view);

// In the window, neither it nor an ancestor hidden or fully transparent, and on screen.
bool isVisible(const platform::ui::View& view, const platform::ui::Window& window);

// A visible view as a finger finds it: a touch at the centre of its part drawn in the window
// (inside the window and every ancestor that clips) either reaches it, a view inside it or a
// view it lies on (a label reaches the cell or button it is in), or is taken by a view drawn
// over it: the cover, the topmost view of the covering branch.
struct ViewInReach {
    std::shared_ptr<platform::ui::View> view;
    platform::graphics::Point touchPoint;
    std::shared_ptr<platform::ui::View> cover;

    bool reached() const { return cover == nullptr; }
};

// Nothing when the view is not visible.
std::optional<ViewInReach> findInReach(platform::ui::View& view, platform::ui::Window& window);

// The visible views showing exactly `text`, or named so (their accessibility identifier or
// element name), topmost first, covered or not; and where a visible web view's page shows the
// text in the view's visible part (as the page last answered: see pageTextSearchesCurrent).
std::vector<ViewInReach> visibleViewsShowing(platform::ui::Window& window, std::string_view text);

// Whether every visible web view has answered where its page, as it is now, shows `text`; asks
// those that have not. The answers come on the main loop.
bool pageTextSearchesCurrent(platform::ui::Window& window, std::string_view text);

// The views of the window's tree in drawing order (bottom first), each with its depth.
struct TreeEntry {
    std::shared_ptr<platform::ui::View> view;
    int depth = 0;
};
std::vector<TreeEntry> viewsInDrawingOrder(platform::ui::View& root);

} // namespace harrowmere::program
