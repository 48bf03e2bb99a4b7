#pragma once

#include "runtime/VelkItem.h"

#include <memory>
#include <vector>

namespace harrowmere {

class ScreenChildItemHelper {
public:
    // One plain item per object of the item's "childItems" array, in order, each sharing
    // the item's JSON; empty when the array is missing or holds anything but objects.
    static std::vector<std::shared_ptr<VelkItem>> getChildItems(const VelkItem& screenData);
};

} // namespace harrowmere
