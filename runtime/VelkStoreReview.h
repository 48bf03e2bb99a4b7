#pragma once

#include "runtime/TeskAction.h"

namespace harrowmere {

// "VelkStoreReview": asks the system for its store-review prompt; the system decides whether
// it shows.
class VelkStoreReview : public TeskAction {
public:
    void perform() override;
};

} // namespace harrowmere
