#pragma once

#include <memory>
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

// The visible views showing exactly `text`, or named so (their accessibility identifier or
// element name), topmost first.
std::vector<std::shared_ptr<platform::ui::View>> visibleViewsShowing(platform::ui::Window& window,
                                                                     std::string_view text);

// The views of the window's tree in drawing order (bottom first), each with its depth.
struct TreeEntry {
    std::shared_ptr<platform::ui::View> view;
    int depth = 0;
};
std::vector<TreeEntry> viewsInDrawingOrder(platform::ui::View& root);

} // namespace harrowmere::program
