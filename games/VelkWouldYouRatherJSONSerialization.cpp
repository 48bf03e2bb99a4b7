/*
 * Turns a screen item's children into question pairs and picks the pair for the next card. The
 * children are shuffled before they are converted, so taking the first acceptable pair amounts to
 * a random choice. No state is kept between calls: the caller passes in the pair now on show.
 */
#include "games/VelkWouldYouRatherJSONSerialization.h"

#include "foundation/ItemSettings.h"
#include "foundation/Shuffle.h"
#include "runtime/ScreenChildItemHelper.h"

#include <algorithm>

namespace harrowmere {

VelkWouldYouRatherTupleQuestion VelkWouldYouRatherJSONSerialization::questionPair(const VelkItem& item) {
    return {itemText(item, "firstQuestion").value_or("Sample Question 1"),
            itemText(item, "secondQuestion").value_or("Sample Question 2")};
}

std::vector<VelkWouldYouRatherTupleQuestion>
VelkWouldYouRatherJSONSerialization::questionPairs(const std::vector<std::shared_ptr<VelkItem>>& items) {
    std::vector<VelkWouldYouRatherTupleQuestion> pairs;
    pairs.reserve(items.size());
    for (const auto& item : items) {
        pairs.push_back(questionPair(*item));
    }
    return pairs;
}

VelkWouldYouRatherTupleQuestion VelkWouldYouRatherJSONSerialization::nextWouldYouRatherQuestion(
    const VelkItem& screenData, const std::optional<VelkWouldYouRatherTupleQuestion>& current) {
    auto children = ScreenChildItemHelper::getChildItems(screenData);
    shuffleItems(children);
    const auto pairs = questionPairs(children);
    if (pairs.empty()) {
        return {"Sample Question", "Sample Question 2"};
    }
    if (current) {
        // Pairs compare by both texts, so a duplicate child is no alternative: with A, A, B and A
        // current, the search returns B. With A alone it finds nothing and A comes again.
        const auto other =
            std::find_if(pairs.begin(), pairs.end(),
                         [&](const VelkWouldYouRatherTupleQuestion& pair) { return pair != *current; });
        if (other != pairs.end()) {
            return *other;
        }
    }
    return pairs.front();
}

} // namespace harrowmere
