#pragma once

#include "media/Video.h"

namespace platform::ui {
class ViewController;
}

namespace harrowmere {

// Presents the video's playable address modally, animated: in the 360-degree player for a
// 360-degree video, else in the system's player, which starts once it is on screen. An address
// that is no web address and no file of the bundle or the home is refused with a console line.
void presentVideo(platform::ui::ViewController& presenter, const Video& video);

} // namespace harrowmere
