#pragma once

#include "platform/core/Url.h"

#include <memory>
#include <optional>
#include <string_view>

namespace platform::ui {
class NavigationController;
}

namespace harrowmere {

class VelkItem;
class VelkViewController;

// The configuration's own ads: the house-ad entries of the ad settings, each pointing to
// another app's store page or to a screen of this app.

// One entry drawn uniformly; none when there are none.
std::shared_ptr<VelkItem> randomHouseAd();

// Writes the entry's link into the screen: "goToURL" "1" makes it open a screen,
// "unLockScreenItemId" names that screen ("" without one), "appStoreURL" replaces the address
// when the entry has one.
void applyHouseAdLink(const VelkItem& entry, VelkViewController& screen);

// The entry's picture address under `key` ("<key>Ipad" on tablets), percent-encoded for a
// query; none when it is absent or makes no URL.
std::optional<platform::Url> houseAdPictureURL(const VelkItem& entry, std::string_view key);

// Opens the screen's `appStoreURL`, or pushes the screen `screenToLoadAd` onto `navigation`
// when `goToURLAd` is false. An address that makes no URL, or an id that makes no controller,
// does nothing.
void followHouseAdLink(const VelkViewController& screen,
                       const std::shared_ptr<platform::ui::NavigationController>& navigation);

} // namespace harrowmere
