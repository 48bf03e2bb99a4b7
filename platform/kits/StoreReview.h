#pragma once

namespace platform::kits {

// The system's store-review prompt. Nothing is shown: each request is counted, so that a
// test can tell that the prompt was asked for. Main thread only.
class StoreReview {
public:
    static void requestReview();
    static int requestCount();
};

} // namespace platform::kits
