/*
 * Looks up the media module once and keeps the answer, a null one included, so a failed load is
 * not tried again.
 */
#include "platform/av/MediaModule.h"

#include "platform/core/LoadableModule.h"

namespace platform::av {

const MediaModule* MediaModule::shared() {
    static const MediaModule* const module =
        static_cast<const MediaModule*>(loadModule("harrowmere_media.so", "harrowmere_media_module"));
    return module;
}

} // namespace platform::av
