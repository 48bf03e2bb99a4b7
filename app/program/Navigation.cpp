/*
 * Searches the window's views, in the order they are drawn, for a visible control that can be
 * tapped: the back button or the tab with a given title. Null means that none is shown.
 */
#include "app/program/Navigation.h"

#include "app/program/ViewInspection.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/views/BarButtonItemView.h"
#include "platform/ui/views/TabBar.h"
#include "platform/ui/views/TabBarItem.h"

namespace harrowmere::program {

std::shared_ptr<platform::ui::View> shownBackButton(platform::ui::Window& window) {
    const auto entries = viewsInDrawingOrder(window);
    // Read backwards, so when several screens have a back button the one drawn last, on top, is
    // found first.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        const auto* button = dynamic_cast<const platform::ui::BarButtonItemView*>(entry->view.get());
        if (button != nullptr && button->showsBackChevron() && isVisible(*button, window)) {
            return entry->view;
        }
    }
    return nullptr;
}

std::shared_ptr<platform::ui::View> shownTab(platform::ui::Window& window, const std::string& title) {
    for (const auto& entry : viewsInDrawingOrder(window)) {
        auto* bar = dynamic_cast<platform::ui::TabBar*>(entry.view.get());
        if (bar == nullptr || !isVisible(*bar, window)) {
            continue;
        }
        for (const auto& item : bar->items()) {
            // The title has to match exactly, and the first of two equal titles wins. A bar
            // without a match does not end the search; the next visible bar is tried.
            if (item->title() == title) {
                return bar->viewForItem(*item);
            }
        }
    }
    return nullptr;
}

} // namespace harrowmere::program
