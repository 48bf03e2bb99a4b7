#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace platform::kits {

// The map kit's key store: the program gives it its API key once at launch. The key is a
// secret: it is kept, never printed, and compared only by the code that holds it.
class MapServices {
public:
    static MapServices& shared();

    // A later key replaces the earlier one, as the kit does.
    void provideAPIKey(std::string key);

    std::optional<std::string> apiKey() const;
    int provideAPIKeyCount() const;

private:
    MapServices() = default;

    mutable std::mutex mutex_;
    std::optional<std::string> apiKey_;
    int provideCount_ = 0;
};

} // namespace platform::kits
