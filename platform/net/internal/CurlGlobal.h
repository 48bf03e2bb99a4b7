#pragma once

namespace platform::net {

// libcurl's process-wide set-up, done once before the first use of curl.
void ensureCurlInitialized();

} // namespace platform::net
