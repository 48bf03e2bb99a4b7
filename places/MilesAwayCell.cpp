/*
 * Positions the views of a near-me row and registers the layout that builds such a row. The
 * registered factory makes a cell and gives it its fonts, alignment and the fixed words "miles"
 * and "away"; name, category, icon and distance are left for the code that fills the row. Frames
 * are worked out anew on each layout pass from the content view's size and the cell's icon size,
 * so a change to either takes effect at the next pass.
 */
#include "places/MilesAwayCell.h"

#include "platform/ui/controllers/LayoutRegistry.h"

namespace harrowmere {

namespace ui = platform::ui;
using platform::graphics::Font;

namespace {

constexpr double margin = 10;
constexpr double milesWidth = 80;

} // namespace

MilesAwayCell::MilesAwayCell(ui::TableViewCellStyle style, std::string identifier)
    : TableViewCell(style, std::move(identifier)) {}

void MilesAwayCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const auto& content = contentView();
    // The title stands in for all six views: they are added together, so the first pass adds them
    // and later passes skip the loop.
    if (titleLabel->superview() != content) {
        for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
                 iconImageView, titleLabel, categoryLabel, milesAmtLabel, milesLabel, awayLabel}) {
            content->addSubview(view);
        }
    }
    const auto size = content->bounds().size;
    iconImageView->setFrame({margin, (size.height - iconHeight) / 2, iconWidth, iconHeight});
    // An icon width of zero drops the gap after the icon as well, so the text starts at 10 rather
    // than at 10 + 50 + 10 = 70 with the default icon.
    const double textLeft = margin + iconWidth + (iconWidth > 0 ? margin : 0);
    // A row 320 wide with the default icon leaves 320 - 70 - 80 - 20 = 150 for the text; the floor
    // of zero keeps a narrow row from giving a negative width.
    const double textWidth = std::max(0.0, size.width - textLeft - milesWidth - 2 * margin);
    titleLabel->setFrame({textLeft, size.height / 2 - 26, textWidth, 26});
    categoryLabel->setFrame({textLeft, size.height / 2, textWidth, 22});
    const double milesLeft = size.width - milesWidth - margin;
    // The three labels touch each other and fill 28 + 16 + 16 = 60 points, from 30 above the row's
    // middle to 30 below it.
    milesAmtLabel->setFrame({milesLeft, size.height / 2 - 30, milesWidth, 28});
    milesLabel->setFrame({milesLeft, size.height / 2 - 2, milesWidth, 16});
    awayLabel->setFrame({milesLeft, size.height / 2 + 14, milesWidth, 16});
}

void registerMilesAwaySignView(ui::LayoutRegistry& registry) {
    registry.registerNib(MilesAwayCell::nibName, [](const std::shared_ptr<platform::Object>&) {
        auto cell =
            std::make_shared<MilesAwayCell>(ui::TableViewCellStyle::Default, MilesAwayCell::reuseIdentifier);
        cell->titleLabel->setFont(Font::boldSystemFont(18));
        cell->categoryLabel->setFont(Font::systemFont(14));
        cell->categoryLabel->setTextColor(platform::graphics::colors::darkGray);
        cell->iconImageView->setContentMode(ui::ContentMode::scaleAspectFit);
        for (const auto& label : {cell->milesAmtLabel, cell->milesLabel, cell->awayLabel}) {
            label->setTextAlignment(platform::graphics::TextAlignment::center);
        }
        cell->milesAmtLabel->setFont(Font::boldSystemFont(22));
        cell->milesAmtLabel->setMinimumScaleFactor(0.4);
        cell->milesLabel->setFont(Font::systemFont(12));
        cell->milesLabel->setText("miles");
        cell->awayLabel->setFont(Font::systemFont(12));
        cell->awayLabel->setText("away");
        return std::vector<std::shared_ptr<platform::Object>>{cell};
    });
}

} // namespace harrowmere
