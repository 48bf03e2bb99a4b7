#pragma once

#include "runtime/VelkItem.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace harrowmere {

// One would-you-rather card: the top and the bottom question.
struct VelkWouldYouRatherTupleQuestion {
    std::string questionOne;
    std::string questionTwo;

    friend bool operator==(const VelkWouldYouRatherTupleQuestion&,
                           const VelkWouldYouRatherTupleQuestion&) = default;
};

// Question pairs from a screen item's child items.
class VelkWouldYouRatherJSONSerialization {
public:
    // "firstQuestion" and "secondQuestion", each "Sample Question 1" / "Sample Question 2" when
    // missing or not text.
    static VelkWouldYouRatherTupleQuestion questionPair(const VelkItem& item);
    static std::vector<VelkWouldYouRatherTupleQuestion>
    questionPairs(const std::vector<std::shared_ptr<VelkItem>>& items);
    // A random pair of the item's children that differs from `current` whenever the children
    // hold another; a fixed sample pair when there are none.
    static VelkWouldYouRatherTupleQuestion
    nextWouldYouRatherQuestion(const VelkItem& screenData,
                               const std::optional<VelkWouldYouRatherTupleQuestion>& current);
};

} // namespace harrowmere
