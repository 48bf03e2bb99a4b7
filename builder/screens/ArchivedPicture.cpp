/*
 * Moves the PNG bytes and the callback into a queued closure, so the caller may return before
 * decoding ends; whatever show captures must stay valid until that later call.
 */
#include "builder/screens/ArchivedPicture.h"

#include "platform/core/BackgroundQueue.h"
#include "platform/core/RunLoop.h"
#include "platform/graphics/ImageCodec.h"

namespace harrowmere {

void decodeArchivedPicture(platform::Data png, std::function<void(platform::graphics::Image)> show) {
    platform::BackgroundQueue::global().async([data = std::move(png), show = std::move(show)] {
        auto picture = platform::graphics::decodePng(data);
        if (!picture) {
            return;
        }
        platform::RunLoop::main().post([show, picture = std::move(picture).value()] { show(picture); });
    });
}

} // namespace harrowmere
