#pragma once

#include "runtime/LoadGeneration.h"
#include "runtime/VelkApplication.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform::net {
class HttpClient;
}

namespace harrowmere {

// Fetches the snippet file of every placeholder in parallel and appends the screens each
// lists to `model`, in the order the answers arrive; runs `completion` on the main queue
// once every fetch has ended, in a later turn even when none was started. Failures are only
// printed. Nothing of a superseded generation reaches the model, the console or the
// completion.
void checkJSON(const std::vector<std::shared_ptr<VelkScreen>>& screens,
               std::shared_ptr<VelkApplication> model, LoadGeneration generation,
               std::function<void()> completion, platform::net::HttpClient& client);

} // namespace harrowmere
