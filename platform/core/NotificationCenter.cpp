#include "platform/core/NotificationCenter.h"

#include "platform/core/ProcessState.h"

#include <atomic>
#include <utility>

namespace platform {

ObserverSubscription::ObserverSubscription(ObserverSubscription&& other) noexcept
    : center_(std::exchange(other.center_, nullptr)), id_(other.id_) {}

ObserverSubscription& ObserverSubscription::operator=(ObserverSubscription&& other) noexcept {
    if (this != &other) {
        reset();
        center_ = std::exchange(other.center_, nullptr);
        id_ = other.id_;
    }
    return *this;
}

ObserverSubscription::~ObserverSubscription() {
    reset();
}

void ObserverSubscription::reset() {
    if (NotificationCenter* const center = std::exchange(center_, nullptr)) {
        center->removeObserver(id_);
    }
}

struct NotificationCenter::Registration {
    std::uint64_t id = 0;
    std::string name;
    Observer observer;
    std::atomic<bool> active = true;
};

NotificationCenter& NotificationCenter::defaultCenter() {
    return ProcessState::current().member<NotificationCenter>();
}

ObserverSubscription NotificationCenter::addObserver(std::string name, Observer observer) {
    std::lock_guard lock(mutex_);
    auto registration = std::make_shared<Registration>();
    registration->id = ++lastId_;
    registration->name = std::move(name);
    registration->observer = std::move(observer);
    registrations_.push_back(registration);
    return ObserverSubscription(*this, registration->id);
}

void NotificationCenter::removeObserver(std::uint64_t id) {
    std::shared_ptr<Registration> removed;
    {
        std::lock_guard lock(mutex_);
        for (auto it = registrations_.begin(); it != registrations_.end(); ++it) {
            if ((*it)->id == id) {
                removed = std::move(*it);
                registrations_.erase(it);
                break;
            }
        }
    }
    if (removed) {
        removed->active = false;
    }
}

void NotificationCenter::post(std::string name, std::shared_ptr<Object> object, nlohmann::json userInfo) {
    const Notification notification{std::move(name), std::move(object), std::move(userInfo)};
    std::vector<std::shared_ptr<Registration>> recipients;
    {
        std::lock_guard lock(mutex_);
        for (const auto& registration : registrations_) {
            if (registration->name == notification.name) {
                recipients.push_back(registration);
            }
        }
    }
    // Observers run outside the lock so that they may add, remove and post in turn.
    for (const auto& registration : recipients) {
        if (registration->active) {
            registration->observer(notification);
        }
    }
}

} // namespace platform
