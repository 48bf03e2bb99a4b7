#pragma once

#include "runtime/TeskAction.h"

namespace harrowmere {

// "VelkRandomScreen": opens the screen of one of its "childItems", chosen at random; each
// child names its screen in "loadScreenWithItemId".
class VelkRandomScreen : public TeskAction {
public:
    // Without children there is nothing to choose and nothing happens.
    void perform() override;
};

} // namespace harrowmere
