/*
 * Switches a layer between media players: the old one is detached and its picture cleared before
 * the new one is attached.
 */
#include "platform/av/PlayerLayer.h"

#include "platform/av/MediaPlayer.h"
#include "platform/core/SharedFromThis.h"

namespace platform::av {

void PlayerLayer::setPlayer(std::shared_ptr<MediaPlayer> player) {
    if (player_) {
        player_->detach(*this);
    }
    player_ = std::move(player);
    setContents(std::nullopt);
    if (player_) {
        player_->attach(platform::sharedFrom(*this));
    }
}

} // namespace platform::av
