#pragma once

#include "media/Video.h"
#include "runtime/TeskAction.h"

#include <optional>
#include <string>

namespace harrowmere {

// Plays one configured video at once, flat in the system's player or in the 360-degree player,
// over the screen of the navigation controller it is lent.
class VelkDirectVRVideo : public TeskAction {
public:
    std::string youtubeURL;
    std::string youtubeVideoName;
    std::optional<Video> vid;

    // "true" when the settings hold "is360", whatever its value.
    std::string is360Video() const;

    void perform() override;

private:
    void play();
};

} // namespace harrowmere
