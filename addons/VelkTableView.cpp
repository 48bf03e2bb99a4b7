/*
 * Colours the explorers' table when it moves to a superview and its rows as they are dequeued,
 * reading the shared file manager's colours each time. A touch that reaches the table also ends
 * editing in its window.
 */
#include "addons/VelkTableView.h"

#include "addons/VelkFileManager.h"
#include "foundation/ViewExtensions.h"
#include "platform/ui/views/Label.h"

namespace harrowmere {

std::shared_ptr<platform::ui::TableViewCell>
VelkTableView::dequeueRecoloredCell(const std::string& identifier, const platform::ui::IndexPath& indexPath) {
    auto cell = dequeueReusableCell(identifier, indexPath);
    const auto& files = VelkFileManager::shared();
    cell->setBackgroundColor(files.rowColor.value_or(platform::graphics::colors::clear));
    const auto textColor = files.textColor.value_or(platform::graphics::colors::black);
    // The callback refers to a local colour, so it has to finish before this method returns. Views
    // that are not labels are left alone.
    performWithAction(
        [&textColor](platform::ui::View& view) {
            if (auto* label = dynamic_cast<platform::ui::Label*>(&view)) {
                label->setTextColor(textColor);
            }
        },
        *cell, "Label");
    return cell;
}

void VelkTableView::didMoveToSuperview() {
    TableView::didMoveToSuperview();
    setBackgroundColor(VelkFileManager::shared().backgroundColor.value_or(platform::graphics::colors::clear));
}

void VelkTableView::touchesBegan(const platform::ui::TouchSet& touches) {
    TableView::touchesBegan(touches);
    // Editing is ended on the whole window, so a field outside the table gives up the keyboard
    // too. A table without a window skips this.
    if (const auto top = window()) {
        top->endEditing(true);
    }
}

} // namespace harrowmere
