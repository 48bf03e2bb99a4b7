/*
 * Renumbers the vote map after a deletion: with row 2 removed, key 5 becomes 4 and key 1 stays.
 */
#include "games/VelkWishbonePluginVote.h"

namespace harrowmere {

void removeRowVote(VotesByRow& votes, int removed) {
    votes.erase(removed);
    VotesByRow kept;
    for (const auto& [row, vote] : votes) {
        kept.emplace(row > removed ? row - 1 : row, vote);
    }
    votes = std::move(kept);
}

} // namespace harrowmere
