#pragma once

#include "platform/av/VideoDisplayLayer.h"

#include <memory>

namespace platform::av {

class MediaPlayer;

// Shows a media player's pictures by its gravity (stretched by default). It keeps its player
// alive. Made with std::make_shared.
class PlayerLayer : public VideoDisplayLayer {
public:
    PlayerLayer() : VideoDisplayLayer(VideoGravity::resize) {}

    const std::shared_ptr<MediaPlayer>& player() const { return player_; }
    void setPlayer(std::shared_ptr<MediaPlayer> player);

private:
    std::shared_ptr<MediaPlayer> player_;
};

} // namespace platform::av
