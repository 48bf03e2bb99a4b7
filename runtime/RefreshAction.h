#pragma once

#include "runtime/TeskAction.h"

namespace harrowmere {

// "Quor_refreshApp": reloads the whole configuration, after wiping the app's stored settings
// when the item asks for it.
class RefreshAction : public TeskAction {
public:
    // "clearData" counts by its mere presence. Without `rootNav` only the wipe happens.
    void perform() override;
};

} // namespace harrowmere
