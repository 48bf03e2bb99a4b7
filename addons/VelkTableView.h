#pragma once

#include "platform/ui/views/TableView.h"

namespace harrowmere {

// The explorers' table, coloured from the add-on browser's colours; a touch outside any text
// field closes the keyboard.
class VelkTableView : public platform::ui::TableView {
public:
    using TableView::TableView;

    // A row of the identifier, recoloured with the row colour and the text colour (black
    // without one) on each use.
    std::shared_ptr<platform::ui::TableViewCell>
    dequeueRecoloredCell(const std::string& identifier, const platform::ui::IndexPath& indexPath);

    void didMoveToSuperview() override;
    void touchesBegan(const platform::ui::TouchSet& touches) override;
};

} // namespace harrowmere
