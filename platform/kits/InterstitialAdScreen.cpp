#include "platform/kits/InterstitialAdScreen.h"

#include "platform/kits/Interstitial.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"

namespace platform::kits {

InterstitialAdScreen::InterstitialAdScreen(std::shared_ptr<Interstitial> interstitial)
    : interstitial_(std::move(interstitial)), label_(std::make_shared<ui::Label>()),
      closeButton_(std::make_shared<ui::Button>()) {}

void InterstitialAdScreen::viewDidLoad() {
    view()->setBackgroundColor(graphics::colors::black);
    label_->setText(placeholderText);
    label_->setTextAlignment(ui::TextAlignment::center);
    label_->setTextColor(graphics::colors::white);
    label_->setFont(graphics::Font::boldSystemFont(28));
    closeButton_->setTitle(closeTitle, ui::controlState::Normal);
    closeButton_->setTitleColor(graphics::colors::white, ui::controlState::Normal);
    closeButton_->addAction(ui::controlEvent::TouchUpInside, [weakSelf = weak_from_this()](ui::Control&) {
        if (const auto self = weakSelf.lock()) {
            std::static_pointer_cast<InterstitialAdScreen>(self)->close();
        }
    });
    view()->addSubview(label_);
    view()->addSubview(closeButton_);
}

void InterstitialAdScreen::viewDidLayoutSubviews() {
    const auto bounds = view()->bounds();
    label_->setFrame(bounds);
    constexpr double buttonWidth = 70;
    constexpr double buttonHeight = 32;
    constexpr double margin = 12;
    closeButton_->setFrame(
        {{bounds.width() - buttonWidth - margin, 20 + margin}, {buttonWidth, buttonHeight}});
}

void InterstitialAdScreen::close() {
    dismiss(true, [interstitial = interstitial_] { interstitial->screenDismissed(); });
}

} // namespace platform::kits
