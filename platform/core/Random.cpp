#include "platform/core/Random.h"

#include "platform/core/Numbers.h"
#include "platform/core/ProcessState.h"

namespace platform {

Random& Random::shared() {
    return ProcessState::current().member<Random>([] {
        const auto seed = wholeNumber(Settings::shared().value(randomSeedSetting));
        return seed ? new Random(static_cast<std::uint64_t>(*seed)) : new Random;
    });
}

Random::Random() : engine_(std::random_device{}()) {}

Random::Random(std::uint64_t seed) : engine_(seed) {}

void Random::seed(std::uint64_t seed) {
    std::lock_guard lock(mutex_);
    engine_.seed(seed);
    scripted_.clear();
}

void Random::script(std::vector<int> draws) {
    std::lock_guard lock(mutex_);
    scripted_.assign(draws.begin(), draws.end());
}

int Random::uniform(int below) {
    if (below <= 0) {
        return 0;
    }
    std::lock_guard lock(mutex_);
    if (!scripted_.empty()) {
        const int draw = scripted_.front() % below;
        scripted_.pop_front();
        return draw < 0 ? draw + below : draw;
    }
    return std::uniform_int_distribution<int>(0, below - 1)(engine_);
}

} // namespace platform
