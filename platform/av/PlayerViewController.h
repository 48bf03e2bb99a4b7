#pragma once

#include "platform/av/MediaPlayer.h"
#include "platform/av/PlayerLayer.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/Button.h"

#include <memory>

namespace platform::av {

// The system's video player screen: the player's pictures fitted into the screen on black, and
// a "Done" button that closes the screen. It shows the player; starting it is the caller's.
// Made with std::make_shared.
class PlayerViewController : public ui::ViewController {
public:
    PlayerViewController();

    const std::shared_ptr<MediaPlayer>& player() const { return playerLayer_->player(); }
    void setPlayer(std::shared_ptr<MediaPlayer> player) { playerLayer_->setPlayer(std::move(player)); }
    const std::shared_ptr<PlayerLayer>& playerLayer() const { return playerLayer_; }
    const std::shared_ptr<ui::Button>& doneButton() const { return doneButton_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    bool prefersStatusBarHidden() const override { return true; }

private:
    std::shared_ptr<PlayerLayer> playerLayer_;
    std::shared_ptr<ui::Button> doneButton_;
};

} // namespace platform::av
