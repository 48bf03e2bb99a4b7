#include "platform/av/PlayerLayer.h"

#include "platform/av/MediaPlayer.h"

namespace platform::av {

void PlayerLayer::setPlayer(std::shared_ptr<MediaPlayer> player) {
    if (player_) {
        player_->detach(*this);
    }
    player_ = std::move(player);
    setContents(std::nullopt);
    if (player_) {
        player_->attach(std::static_pointer_cast<PlayerLayer>(shared_from_this()));
    }
}

} // namespace platform::av
