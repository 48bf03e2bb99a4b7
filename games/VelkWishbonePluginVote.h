#pragma once

#include <cstdint>
#include <map>

namespace harrowmere {

// The invented shares of one voted poll row and the side the user chose.
struct VelkWishbonePluginVote {
    std::uint32_t leftDivisor = 0;
    std::uint32_t rightDivisor = 0;
    bool selectedLeft = true;

    friend bool operator==(const VelkWishbonePluginVote&, const VelkWishbonePluginVote&) = default;
};

// A poll screen's votes by row index; a row without an entry is unvoted.
using VotesByRow = std::map<int, VelkWishbonePluginVote>;

// After row `removed` leaves the list: its vote goes and every later row's vote moves up one
// place with its row.
void removeRowVote(VotesByRow& votes, int removed);

} // namespace harrowmere
