#include "app/program/Navigation.h"

#include "app/program/ProgramSession.h"
#include "app/program/ViewInspection.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/views/BarButtonItemView.h"
#include "platform/ui/views/TabBar.h"
#include "platform/ui/views/TabBarItem.h"

namespace harrowmere::program {

bool tapBackButton(ProgramSession& session) {
    auto& window = session.window();
    const auto entries = viewsInDrawingOrder(window);
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        const auto* button = dynamic_cast<const platform::ui::BarButtonItemView*>(entry->view.get());
        if (button != nullptr && button->showsBackChevron() && isVisible(*button, window)) {
            session.finger().tap(*button);
            return true;
        }
    }
    return false;
}

bool tapTab(ProgramSession& session, const std::string& title) {
    auto& window = session.window();
    for (const auto& entry : viewsInDrawingOrder(window)) {
        auto* bar = dynamic_cast<platform::ui::TabBar*>(entry.view.get());
        if (bar == nullptr || !isVisible(*bar, window)) {
            continue;
        }
        for (const auto& item : bar->items()) {
            if (item->title() == title) {
                session.finger().tap(*bar->viewForItem(*item));
                return true;
            }
        }
    }
    return false;
}

} // namespace harrowmere::program
