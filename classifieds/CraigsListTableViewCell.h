#pragma once

#include "classifieds/Post.h"
#include "platform/graphics/Image.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/TableViewCell.h"

#include <memory>
#include <optional>

namespace platform::ui {
class LayoutRegistry;
class TableView;
} // namespace platform::ui

namespace harrowmere {

// One post in a listing: its picture over the row, the title and the asking price below.
// Its views come from the layout "CraigslistTableViewCell".
class CraigsListTableViewCell : public platform::ui::TableViewCell {
public:
    static constexpr const char* nibName = "CraigslistTableViewCell";
    static constexpr const char* reuseIdentifier = "CraigsListCell";
    static constexpr double textHeight = 56;

    CraigsListTableViewCell(platform::ui::TableViewCellStyle style, std::string identifier);

    std::shared_ptr<platform::ui::ImageView> postImageView = std::make_shared<platform::ui::ImageView>();
    std::shared_ptr<platform::ui::Label> postTitleLabel = std::make_shared<platform::ui::Label>();
    std::shared_ptr<platform::ui::Label> askingPriceLabel = std::make_shared<platform::ui::Label>();

    void layoutSubviews() override;
};

// "CraigslistTableViewCell": the row with its labels' look.
void registerCraigslistTableViewCell(platform::ui::LayoutRegistry& registry);

// Registers the row's layout on the table under "CraigsListCell".
void registerPostRow(platform::ui::TableView& table);

// Fills a row, reused or new, with the post: a usable thumbnail loads from the background
// queue over the placeholder, any other shows "No_image"; the price shows only when there is
// one; a post without a title reads "No Post Title".
void showPost(const std::shared_ptr<CraigsListTableViewCell>& cell, const Post& post,
              std::optional<platform::graphics::Image> placeholder);

} // namespace harrowmere
