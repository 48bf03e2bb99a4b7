#pragma once

#include "platform/core/Url.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::ui {
class NavigationController;
}

namespace harrowmere {

class VelkItem;

// The configuration's own ads: the house-ad entries of the ad settings, each pointing to
// another app's store page or to a screen of this app.

// One entry drawn uniformly; none when there are none.
std::shared_ptr<VelkItem> randomHouseAd();

// Where tapping a screen's house ad leads: the address to open when `goToURL`, else the screen
// to push.
struct HouseAdLink {
    std::string appStoreURL;
    bool goToURL = true;
    std::string screenToLoad;
};

// Writes the entry's link into `link`: "goToURL" "1" makes it open a screen,
// "unLockScreenItemId" names that screen ("" without one), "appStoreURL" replaces the address
// when the entry has one.
void applyHouseAdLink(const VelkItem& entry, HouseAdLink& link);

// The entry's picture address under `key` ("<key>Ipad" on tablets), percent-encoded for a
// query; none when it is absent or makes no URL.
std::optional<platform::Url> houseAdPictureURL(const VelkItem& entry, std::string_view key);

// Opens the link's `appStoreURL`, or pushes the screen `screenToLoad` onto `navigation` when
// `goToURL` is false. An address that makes no URL, or an id that makes no controller, does
// nothing.
void followHouseAdLink(const HouseAdLink& link,
                       const std::shared_ptr<platform::ui::NavigationController>& navigation);

} // namespace harrowmere
