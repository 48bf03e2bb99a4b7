#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <random>
#include <utility>
#include <vector>

namespace platform {

// The one source of chance draws and shuffles, so that tests can fix the seed or script the
// draws.
class Random {
public:
    static Random& shared();

    Random();
    explicit Random(std::uint64_t seed);

    void seed(std::uint64_t seed);
    // The next draws answer these values (each reduced modulo its `below`) before the
    // generator is used again.
    void script(std::vector<int> draws);

    // A whole number from 0 to below - 1; 0 when below is 0 or less.
    int uniform(int below);

    template <class T> void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            std::swap(items[i - 1], items[static_cast<std::size_t>(uniform(static_cast<int>(i)))]);
        }
    }

private:
    std::mutex mutex_;
    std::mt19937_64 engine_;
    std::deque<int> scripted_;
};

} // namespace platform
