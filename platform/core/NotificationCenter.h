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

class NotificationCenter;

// An observer's registration, which ends when the subscription goes (or is reset, or is assigned
// another): its owner never has to remember to remove it. It must not outlive its center; the
// default center lives as long as the process.
class [[nodiscard]] ObserverSubscription {
public:
    ObserverSubscription() = default;
    ObserverSubscription(ObserverSubscription&& other) noexcept;
    ObserverSubscription& operator=(ObserverSubscription&& other) noexcept;
    ObserverSubscription(const ObserverSubscription&) = delete;
    ObserverSubscription& operator=(const ObserverSubscription&) = delete;
    ~ObserverSubscription();

    // Removes the observer now; it gets nothing more, even from a post under way.
    void reset();
    explicit operator bool() const { return center_ != nullptr; }

private:
    friend class NotificationCenter;
    ObserverSubscription(NotificationCenter& center, std::uint64_t id) : center_(&center), id_(id) {}

    NotificationCenter* center_ = nullptr;
    std::uint64_t id_ = 0;
};

// Delivers each post synchronously on the posting thread, to the observers of its name in the
// order they were added. An observer removed during a post gets nothing more, even from it.
class NotificationCenter {
public:
    using Observer = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    ObserverSubscription addObserver(std::string name, Observer observer);

    void post(std::string name, std::shared_ptr<Object> object = nullptr, nlohmann::json userInfo = {});

private:
    friend class ObserverSubscription;
    struct Registration;
    void removeObserver(std::uint64_t id);

    mutable std::mutex mutex_;
    std::uint64_t lastId_ = 0;
    std::vector<std::shared_ptr<Registration>> registrations_;
};

} // namespace platform
