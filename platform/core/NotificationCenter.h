#pragma once

#include "platform/core/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace platform {

struct Notification {
    std::string name;
    std::shared_ptr<Object> object;
    nlohmann::json userInfo;
};

struct ObserverToken {
    std::uint64_t id = 0;
    bool operator==(const ObserverToken&) const = default;
};

// Delivers each post synchronously on the posting thread, to the observers of its name in the
// order they were added. An observer removed during a post gets nothing more, even from it.
class NotificationCenter {
public:
    using Observer = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    ObserverToken addObserver(std::string name, Observer observer);
    void removeObserver(ObserverToken token);

    void post(std::string name, std::shared_ptr<Object> object = nullptr, nlohmann::json userInfo = {});

private:
    struct Registration;
    mutable std::mutex mutex_;
    std::uint64_t lastId_ = 0;
    std::vector<std::shared_ptr<Registration>> registrations_;
};

} // namespace platform
