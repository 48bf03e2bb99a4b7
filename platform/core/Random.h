#pragma once

#include "platform/core/Settings.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <random>
#include <utility>
#include <vector>

namespace platform {

// Seeds the shared source, so that a run of the program can be repeated draw for draw.
inline constexpr Setting randomSeedSetting{"random.seed", ""};

// The one source of chance draws and shuffles, so that tests can fix the seed or script the
// draws.
class Random {
public:
    // Seeded by the "random.seed" setting when it holds a whole number, else by the machine.
    static Random& shared();

    Random();
    explicit Random(std::uint64_t seed);

    void seed(std::uint64_t seed);
    // The next draws answer these values (each reduced modulo its `below`) before the
    // generator is used again.
    void script(std::vector<int> draws);

    // A whole number from 0 to below - 1; 0 when below is 0 or less.
    int uniform(int below);

    // Forwards: each place takes an element drawn uniformly from itself and the places after
    // it, so scripted draws read in list order. A list shorter than 2 draws nothing.
    template <class T> void shuffle(std::vector<T>& items) {
        const std::size_t count = items.size();
        for (std::size_t i = 0; i + 1 < count; ++i) {
            const auto offset = static_cast<std::size_t>(uniform(static_cast<int>(count - i)));
            if (offset != 0) {
                std::swap(items[i], items[i + offset]);
            }
        }
    }

private:
    std::mutex mutex_;
    std::mt19937_64 engine_;
    std::deque<int> scripted_;
};

} // namespace platform
