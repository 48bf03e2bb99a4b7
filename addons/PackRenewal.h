#pragma once

#include "platform/core/Url.h"

#include <string>
#include <vector>

namespace harrowmere {

// The export's manifest passes over the folders of one add-on: each gets a new name and new
// identifiers where its manifest allows. Why a folder got none is kept, so that an export in
// which no folder got any can say so.
class PackRenewal {
public:
    void renew(const platform::Url& folder);

    bool renewedNone() const { return !renewedAny_; }
    // "Harbour: it has no manifest; …", one part for each folder that got no new identifiers.
    std::string reasons() const;

private:
    bool renewedAny_ = false;
    std::vector<std::string> reasons_;
};

} // namespace harrowmere
