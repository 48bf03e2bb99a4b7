/*
 * Turns the libraries' log off once per process, even when several threads ask together.
 */
#include "platform/av/libav/LibavOwners.h"

extern "C" {
#include <libavutil/log.h>
}

#include <mutex>

namespace platform::av {

void silenceLibraryLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

} // namespace platform::av
