#pragma once

#include "platform/ui/views/ActivityIndicatorView.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/TableViewCell.h"

#include <memory>
#include <string>

namespace harrowmere {

// A playlist row: the thumbnail square at the left, the name beside it, and a spinner at the
// right end while the row's video is being resolved.
class VideoCell : public platform::ui::TableViewCell {
public:
    // With its thumbnail and name in its content view.
    static std::shared_ptr<VideoCell> make(std::string reuseIdentifier);
    VideoCell(platform::ui::TableViewCellStyle style, std::string reuseIdentifier);

    std::shared_ptr<platform::ui::ImageView> videoImageView;
    std::shared_ptr<platform::ui::Label> label;
    std::shared_ptr<platform::ui::ActivityIndicatorView> indicator;

    void setFrames();
    void layoutSubviews() override;
};

} // namespace harrowmere
