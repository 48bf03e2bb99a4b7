#pragma once

#include "platform/core/Random.h"
#include "runtime/VelkItem.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace harrowmere {

// Shuffles in place, forwards: each place takes an element drawn uniformly from itself and
// the places after it. A list shorter than 2 draws nothing.
template <class T> void shuffle(std::vector<T>& list, platform::Random& random = platform::Random::shared()) {
    const std::size_t count = list.size();
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const auto offset = static_cast<std::size_t>(random.uniform(static_cast<int>(count - i)));
        if (offset != 0) {
            std::swap(list[i], list[i + offset]);
        }
    }
}

// A shuffled copy of any sequence.
template <class Sequence> auto shuffled(const Sequence& sequence) {
    std::vector<typename Sequence::value_type> list(sequence.begin(), sequence.end());
    shuffle(list);
    return list;
}

inline void shuffleStrings(std::vector<std::string>& list) {
    shuffle(list);
}
inline void shuffleItems(std::vector<std::shared_ptr<VelkItem>>& list) {
    shuffle(list);
}

} // namespace harrowmere
