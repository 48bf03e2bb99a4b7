#pragma once

#include "platform/core/Random.h"
#include "runtime/VelkItem.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace harrowmere {

// The system's shuffle: the random source's forward shuffle, from the shared source by default.
template <class T> void shuffle(std::vector<T>& list, platform::Random& random = platform::Random::shared()) {
    random.shuffle(list);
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
