/*
 * Hands out the held entries in random order, removing each as it is drawn, and calls the refill
 * function only when a draw finds nothing left.
 */
#include "games/TruthOrDarePool.h"

#include "platform/core/Random.h"

#include <iterator>

namespace harrowmere {

void TruthOrDarePool::add(std::vector<std::string> entries) {
    entries_.insert(entries_.end(), std::make_move_iterator(entries.begin()),
                    std::make_move_iterator(entries.end()));
}

std::optional<std::string> TruthOrDarePool::draw() {
    bool refilled = false;
    if (entries_.empty()) {
        entries_ = refill_();
        refilled = true;
    }
    if (entries_.empty()) {
        return std::nullopt;
    }
    auto& random = platform::Random::shared();
    std::size_t index = 0;
    std::vector<std::size_t> others;
    // Only the first draw after a refill is steered. With "a" shown last and a refill of a, b and
    // c, others holds 1 and 2 and uniform(2) picks between them; with a refill of a alone it stays
    // empty and a is drawn again.
    if (refilled && lastShown_) {
        for (std::size_t candidate = 0; candidate < entries_.size(); ++candidate) {
            if (entries_[candidate] != *lastShown_) {
                others.push_back(candidate);
            }
        }
    }
    if (!others.empty()) {
        index = others[static_cast<std::size_t>(random.uniform(static_cast<int>(others.size())))];
    } else {
        index = static_cast<std::size_t>(random.uniform(static_cast<int>(entries_.size())));
    }
    // Moved out before erase destroys its slot.
    std::string drawn = std::move(entries_[index]);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    lastShown_ = drawn;
    return drawn;
}

} // namespace harrowmere
