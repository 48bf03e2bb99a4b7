#include "platform/net/internal/CurlGlobal.h"

#include <curl/curl.h>

namespace platform::net {

void ensureCurlInitialized() {
    // Never cleaned up: other threads may still be using curl while the process exits.
    static const bool initialized = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialized;
}

} // namespace platform::net
