#pragma once

#include "platform/core/JsonAccess.h"
#include "platform/core/Settings.h"
#include "platform/graphics/Color.h"
#include "runtime/VelkItem.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace harrowmere {

class VelkScreen;

// The ads kit's sample identifiers and the offerwall key are built in; a build or a run
// replaces them through these settings.
inline constexpr platform::Setting adsApplicationIdSetting{"ads.application-id",
                                                           "sample-app-0000000000~0000000000", true};
inline constexpr platform::Setting adsInterstitialUnitIdSetting{"ads.interstitial-unit-id",
                                                                "sample-app-0000000000/0000000001", true};
inline constexpr platform::Setting adsBannerUnitIdSetting{"ads.banner-unit-id",
                                                          "sample-app-0000000000/0000000002", true};
inline constexpr platform::Setting tapJoyKeySetting{
    "ads.tapjoy-key", "Q7mXa2Lr9TzK4bVn8WcE3yHs6PdG1uJf5RkN0oZi7AqB2xMt9LwC4eYv8SgD", true};

// The one process-wide record of the ad settings. Field names are the keys of the ads
// screen that set them. A configuration reload overwrites what its ads screen writes and
// keeps the rest. Main thread only.
struct AdSettings {
    static AdSettings& shared();

    // The built-in values, identifiers from their settings.
    AdSettings();

    bool adsOn = true;
    // House ads instead of the ads kit's.
    bool TeskadsOn = false;
    std::string adMobAppId;
    std::string interstitialAdUnitId;
    std::string bannerAdUnitId;
    // Rates are percentages.
    double interstitialShowRate = 0;
    double truthOrDareRate = 0;
    double imageGalleryRate = 0;
    double quizInterstitialRate = 0;
    double wyrInterstitialRate = 0;
    std::optional<double> backIntRate;
    bool favoriteOn = false;
    platform::graphics::Color selectedButtonColor = platform::graphics::colors::red;
    platform::graphics::Color UnSelectedButtonColor = platform::graphics::colors::green;
    std::string tapJoyPlacementName = "Video Ad";
    std::string tapJoyKey;
    double dontShowAdsVersion = 0;
    bool showOnTutorialSwipe = false;
    bool shareOn = false;
    platform::graphics::Color shareButtonColor = platform::graphics::colors::black;
    std::vector<std::shared_ptr<VelkItem>> houseAds;
    // The first full-screen ad attempt of the process shows nothing; no configuration sets
    // this again.
    bool skipsNextInterstitial = true;
};

// Copies the ads screen's settings into `settings`. `globalSettings` is the model's, whose
// "adsOn" false overrules the screen.
void parseAdSettings(const VelkScreen& adsScreen, const platform::Json& globalSettings,
                     AdSettings& settings = AdSettings::shared());

} // namespace harrowmere
