#include "media/VideoCell.h"

namespace harrowmere {

namespace ui = platform::ui;

VideoCell::VideoCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)), videoImageView(std::make_shared<ui::ImageView>()),
      label(std::make_shared<ui::Label>()),
      indicator(std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::Gray)) {
    videoImageView->setBackgroundColor(platform::graphics::colors::lightGray);
    label->setNumberOfLines(5);
    indicator->startAnimating();
}

std::shared_ptr<VideoCell> VideoCell::make(std::string reuseIdentifier) {
    auto cell = std::make_shared<VideoCell>(ui::TableViewCellStyle::Default, std::move(reuseIdentifier));
    cell->contentView()->addSubview(cell->videoImageView);
    cell->contentView()->addSubview(cell->label);
    return cell;
}

void VideoCell::setFrames() {
    const auto size = contentView()->bounds().size;
    const double width = size.width;
    const double height = size.height;
    videoImageView->setFrame({0, 0, height, height});
    label->setFrame({videoImageView->frame().width() + 0.03 * width, 0, 0.65 * width, height});
    indicator->setFrame({width - 0.12 * width, 0, 0.12 * width, height});
}

void VideoCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    setFrames();
}

} // namespace harrowmere
