#pragma once

#include "runtime/VelkScreen.h"
#include "runtime/VelkTab.h"
#include "runtime/VelkTheme.h"

#include <memory>

namespace harrowmere {

// The items of the configuration's theme, tab and screen objects. `object` lies inside
// `document`, which the item's `jsonVars` then shares.
std::shared_ptr<VelkTheme> makeTheme(const std::shared_ptr<const platform::Json>& document,
                                     const platform::Json& object);
std::shared_ptr<VelkTab> makeTab(const std::shared_ptr<const platform::Json>& document,
                                 const platform::Json& object);
// Also the screens of snippet files.
std::shared_ptr<VelkScreen> makeScreen(const std::shared_ptr<const platform::Json>& document,
                                       const platform::Json& object);

} // namespace harrowmere
