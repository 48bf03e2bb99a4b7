#pragma once

#include "platform/net/HttpResponse.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class ProcessState;
}

namespace platform::net {

// A stored answer to a GET: the response, its body and when it was stored (seconds since the
// epoch on the system clock, as HTTP dates are).
struct CachedResponse {
    HttpResponse response;
    std::string body;
    std::int64_t storedAt = 0;
};

// The HTTP client's shared URL cache: recently used answers in memory, and a store in
// Library/Caches/ that survives restarts. Each part keeps to its capacity, dropping the least
// recently used answers; an answer larger than a twentieth of a part's capacity is not kept
// there. Safe to use from any thread.
class UrlCache {
public:
    static UrlCache& shared();

    std::size_t memoryCapacity() const;
    void setMemoryCapacity(std::size_t bytes);
    std::size_t diskCapacity() const;
    void setDiskCapacity(std::size_t bytes);
    std::size_t currentMemoryUsage() const;
    std::size_t currentDiskUsage() const;

    std::optional<CachedResponse> cachedResponse(std::string_view url);
    void storeCachedResponse(std::string_view url, const CachedResponse& entry);
    void removeAllCachedResponses();

    static std::filesystem::path folder();

private:
    UrlCache();
    ~UrlCache();
    // Made and ended by the process state.
    friend class platform::ProcessState;
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace platform::net
