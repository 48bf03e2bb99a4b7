#pragma once

#include <functional>

namespace platform {

// The global background queue: a small thread pool for decoding, file work and filtering.
// Results go back to the main loop through RunLoop::main().post().
class BackgroundQueue {
public:
    static BackgroundQueue& global();
    void async(std::function<void()> work);
    // Blocks until every queued job has finished (tests and shutdown).
    void waitUntilIdle();
};

} // namespace platform
