#include "platform/kits/BannerView.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/views/Label.h"

namespace platform::kits {

BannerView::BannerView() : label_(std::make_shared<ui::Label>()) {
    label_->setText(placeholderText);
    label_->setTextAlignment(ui::TextAlignment::center);
    label_->setTextColor(graphics::colors::darkGray);
    label_->setHidden(true);
}

void BannerView::load(const AdRequest& /*request*/) {
    const auto answer = AdsKit::shared().answer(AdFormat::banner, adUnitID_);
    const auto request = ++latestRequest_;
    RunLoop::main().postAfter(answer.delaySeconds,
                              [weakSelf = weak_from_this(), request, filled = answer.filled] {
                                  const auto self = std::static_pointer_cast<BannerView>(weakSelf.lock());
                                  if (self && self->latestRequest_ == request) {
                                      self->show(filled);
                                  }
                              });
}

void BannerView::show(bool filled) {
    if (!label_->superview()) {
        addSubview(label_);
    }
    hasAd_ = filled;
    label_->setHidden(!filled);
    setBackgroundColor(filled ? std::optional(graphics::colors::lightGray) : std::nullopt);
}

void BannerView::layoutSubviews() {
    label_->setFrame(bounds());
}

} // namespace platform::kits
