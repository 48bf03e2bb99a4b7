/*
 * Builds a video screen from a player layer and a Done button, both made in the constructor so
 * that a player can be set before the view loads.
 */
#include "platform/av/PlayerViewController.h"

namespace platform::av {

PlayerViewController::PlayerViewController()
    : playerLayer_(std::make_shared<PlayerLayer>()),
      doneButton_(std::make_shared<ui::Button>(ui::ButtonType::System)) {
    playerLayer_->setVideoGravity(VideoGravity::resizeAspect);
    doneButton_->setTitle("Done", ui::controlState::Normal);
    doneButton_->setTintColor(graphics::colors::white);
}

void PlayerViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(graphics::colors::black);
    view()->layer().addSublayer(playerLayer_);
    // The controller owns the button, so a strong pointer in the button's action would form a
    // cycle and keep both alive.
    doneButton_->addAction(ui::controlEvent::TouchUpInside, [weak = weak_from_this()](ui::Control&) {
        if (const auto controller = weak.lock()) {
            controller->dismiss(true);
        }
    });
    view()->addSubview(doneButton_);
}

void PlayerViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    playerLayer_->setFrame(view()->bounds());
    doneButton_->setFrame({10, 20, 60, 44});
}

} // namespace platform::av
