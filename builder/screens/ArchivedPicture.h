#pragma once

#include "platform/core/PropertyList.h"
#include "platform/graphics/Image.h"

#include <functional>

namespace harrowmere {

// A picture restored from a canvas archive: the PNG data is decoded on the background queue
// and the picture handed to `show` on the main loop. Data that makes no picture (damaged,
// hostile, too large) hands nothing.
void decodeArchivedPicture(platform::Data png, std::function<void(platform::graphics::Image)> show);

} // namespace harrowmere
