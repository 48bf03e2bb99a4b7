#include "platform/core/ClassRegistry.h"

#include "platform/core/ProcessState.h"

namespace platform {

ClassRegistry& ClassRegistry::shared() {
    return ProcessState::current().member<ClassRegistry>();
}

void ClassRegistry::registerClass(std::string name, Factory factory) {
    std::lock_guard lock(mutex_);
    factories_.insert_or_assign(std::move(name), std::move(factory));
}

std::shared_ptr<Object> ClassRegistry::make(std::string_view name) const {
    Factory factory;
    {
        std::lock_guard lock(mutex_);
        auto found = factories_.find(name);
        if (found == factories_.end()) {
            return nullptr;
        }
        factory = found->second;
    }
    // Outside the lock: a constructor may itself make objects by name.
    return factory();
}

bool ClassRegistry::isRegistered(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return factories_.contains(name);
}

std::vector<std::string> ClassRegistry::names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> result;
    result.reserve(factories_.size());
    for (const auto& entry : factories_) {
        result.push_back(entry.first);
    }
    return result;
}

} // namespace platform
