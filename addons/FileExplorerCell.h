/*
 * Holds the views of one recyclable browser row, created with the cell but attached to its content
 * view only at the first layout.
 */
#pragma once

#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/TableViewCell.h"

namespace harrowmere {

// A row of the add-on browser: the file's icon or picture and its name.
class FileExplorerCell : public platform::ui::TableViewCell {
public:
    // The browser dequeues by this name and casts without a check.
    static constexpr const char* reuseIdentifier = "FileBrowserCell";

    FileExplorerCell(platform::ui::TableViewCellStyle style, std::string identifier);

    std::shared_ptr<platform::ui::ImageView> cellImage = std::make_shared<platform::ui::ImageView>();
    std::shared_ptr<platform::ui::Label> cellLabel = std::make_shared<platform::ui::Label>();
    std::shared_ptr<platform::ui::ImageView> packImage = std::make_shared<platform::ui::ImageView>();
    std::shared_ptr<platform::ui::Label> packTypeLabel = std::make_shared<platform::ui::Label>();

    // With content 75 high, the icon's side is 59 and the name starts at 83.
    void layoutSubviews() override;
};

} // namespace harrowmere
