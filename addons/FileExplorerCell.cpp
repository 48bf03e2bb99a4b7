#include "addons/FileExplorerCell.h"

namespace harrowmere {

FileExplorerCell::FileExplorerCell(platform::ui::TableViewCellStyle style, std::string identifier)
    : TableViewCell(style, std::move(identifier)) {
    cellImage->setContentMode(platform::ui::ContentMode::scaleAspectFit);
    cellImage->setClipsToBounds(true);
}

// The prototype's constraints: the icon square at the left, the name beside it.
void FileExplorerCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // A view cannot hand itself out while it is being made, so the outlets join it here.
    if (cellImage->superview() == nullptr) {
        for (const auto& view : std::initializer_list<std::shared_ptr<platform::ui::View>>{
                 cellImage, cellLabel, packImage, packTypeLabel}) {
            contentView()->addSubview(view);
        }
    }
    const auto bounds = contentView()->bounds();
    const double side = bounds.size.height - 16;
    cellImage->setFrame({{12, 8}, {side, side}});
    cellLabel->setFrame({{24 + side, 0}, {bounds.size.width - side - 36, bounds.size.height}});
}

} // namespace harrowmere
