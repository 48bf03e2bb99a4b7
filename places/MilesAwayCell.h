#pragma once

#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/TableViewCell.h"

#include <memory>

namespace platform::ui {
class LayoutRegistry;
}

namespace harrowmere {

// One near-me row: the place's name and category, its icon and its distance in miles. Its
// views come from the layout "MilesAwaySignView"; the icon's width and height are the two
// constants the layout sizes it by.
class MilesAwayCell : public platform::ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "MilesAwayCell";
    static constexpr const char* nibName = "MilesAwaySignView";

    MilesAwayCell(platform::ui::TableViewCellStyle style, std::string identifier);

    std::shared_ptr<platform::ui::Label> titleLabel = std::make_shared<platform::ui::Label>();
    std::shared_ptr<platform::ui::ImageView> iconImageView = std::make_shared<platform::ui::ImageView>();
    std::shared_ptr<platform::ui::Label> categoryLabel = std::make_shared<platform::ui::Label>();
    double iconWidth = 50;
    double iconHeight = 50;
    std::shared_ptr<platform::ui::Label> milesAmtLabel = std::make_shared<platform::ui::Label>();
    std::shared_ptr<platform::ui::Label> milesLabel = std::make_shared<platform::ui::Label>();
    std::shared_ptr<platform::ui::Label> awayLabel = std::make_shared<platform::ui::Label>();

    void layoutSubviews() override;
};

// "MilesAwaySignView": a MilesAwayCell with its labels' look and fixed texts.
void registerMilesAwaySignView(platform::ui::LayoutRegistry& registry);

} // namespace harrowmere
