/*
 * Builds, fills and lays out the rows that show posts in a table. The layout registry gets a
 * factory for a styled cell, and a table's own cell factory asks the registry for it, so the
 * layout must be registered before the table creates its first row. After that showPost writes a
 * post into a new or reused cell, and layoutSubviews places the picture and the two labels
 * whenever the cell is laid out.
 */
#include "classifieds/CraigsListTableViewCell.h"

#include "foundation/AssetImage.h"
#include "foundation/ImageViewLoading.h"
#include "platform/core/Url.h"
#include "platform/ui/controllers/LayoutRegistry.h"
#include "platform/ui/views/TableView.h"

namespace harrowmere {

namespace ui = platform::ui;
using platform::graphics::Font;

namespace {

constexpr double margin = 12;

// Only an address the image loader can fetch: a scheme and a host.
std::optional<platform::Url> thumbnailUrl(const Post& post) {
    // The flag has to be tested as well as the optional: postFromJson sets an address even for a
    // post whose object had no picture key.
    if (post.noURL || !post.imageThumbnailURL) {
        return std::nullopt;
    }
    auto url = platform::Url::fromString(*post.imageThumbnailURL);
    // A relative text such as "images/a.jpg" has neither scheme nor host and ends as nullopt,
    // which makes showPost use the fallback picture.
    return url && url->scheme() && url->host() ? url : std::nullopt;
}

} // namespace

CraigsListTableViewCell::CraigsListTableViewCell(ui::TableViewCellStyle style, std::string identifier)
    : TableViewCell(style, std::move(identifier)) {}

void CraigsListTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const auto& content = contentView();
    // The first layout pass attaches the views and later passes skip this. The picture's parent
    // stands for all three, so they have to be attached together.
    if (postImageView->superview() != content) {
        content->addSubview(postImageView);
        content->addSubview(postTitleLabel);
        content->addSubview(askingPriceLabel);
    }
    const auto size = content->bounds().size;
    // The text strip has a fixed height and the picture gets the rest: a row 200 high gives 200 -
    // 56 = 144. The clamp keeps a row lower than the strip from producing a negative height.
    const double pictureHeight = std::max(0.0, size.height - textHeight);
    postImageView->setFrame({0, 0, size.width, pictureHeight});
    const double priceWidth = 90;
    // Three margins are taken off: left, between title and price, and right. At width 320 the
    // title is 320 - 90 - 36 = 194 wide and ends at 206, and the price starts at 218.
    postTitleLabel->setFrame(
        {margin, pictureHeight + 6, std::max(0.0, size.width - priceWidth - 3 * margin), textHeight - 12});
    askingPriceLabel->setFrame(
        {size.width - priceWidth - margin, pictureHeight + 6, priceWidth, textHeight - 12});
}

void registerCraigslistTableViewCell(ui::LayoutRegistry& registry) {
    registry.registerNib(CraigsListTableViewCell::nibName, [](const std::shared_ptr<platform::Object>&) {
        auto cell = std::make_shared<CraigsListTableViewCell>(ui::TableViewCellStyle::Default,
                                                              CraigsListTableViewCell::reuseIdentifier);
        cell->postImageView->setClipsToBounds(true);
        cell->postImageView->setBackgroundColor(platform::graphics::Color::fromWhite(0.9));
        cell->postTitleLabel->setFont(Font::boldSystemFont(17));
        cell->postTitleLabel->setNumberOfLines(2);
        cell->askingPriceLabel->setFont(Font::boldSystemFont(18));
        cell->askingPriceLabel->setTextColor(platform::graphics::Color{0.1, 0.5, 0.2, 1});
        cell->askingPriceLabel->setTextAlignment(platform::graphics::TextAlignment::right);
        return std::vector<std::shared_ptr<platform::Object>>{cell};
    });
}

void registerPostRow(ui::TableView& table) {
    table.registerCell(CraigsListTableViewCell::reuseIdentifier, [] {
        // Taking the front element relies on the layout's factory returning the cell as its first
        // object.
        return std::dynamic_pointer_cast<ui::TableViewCell>(
            ui::LayoutRegistry::shared().instantiateNib(CraigsListTableViewCell::nibName).front());
    });
}

void showPost(const std::shared_ptr<CraigsListTableViewCell>& cell, const Post& post,
              std::optional<platform::graphics::Image> placeholder) {
    // A reused cell still holds the picture of its previous post, so it is cleared before the new
    // one is chosen.
    cell->postImageView->setImage(std::nullopt);
    cell->postImageView->setContentMode(ui::ContentMode::scaleAspectFill);
    if (const auto url = thumbnailUrl(post)) {
        velk_setImageAsync(cell->postImageView, *url, std::move(placeholder));
    } else {
        cell->postImageView->setImage(assetImage("No_image"));
    }
    // Hiding is set on both paths because cells are reused. A post without a price leaves the old
    // text in the label, merely hidden.
    cell->askingPriceLabel->setHidden(!post.askingPrice);
    if (post.askingPrice) {
        cell->askingPriceLabel->setText("$" + std::to_string(*post.askingPrice));
    }
    cell->postTitleLabel->setText(post.postingTitle.value_or("No Post Title"));
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

} // namespace harrowmere
