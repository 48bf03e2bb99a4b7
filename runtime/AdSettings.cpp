#include "runtime/AdSettings.h"

#include "foundation/HexColor.h"
#include "platform/core/LocaleNumber.h"
#include "platform/core/Numbers.h"
#include "platform/core/ProcessState.h"
#include "runtime/ScreenChildItemHelper.h"
#include "runtime/VelkScreen.h"

namespace harrowmere {
namespace {

using platform::Json;

bool flag(const Json& object, std::string_view key) {
    return platform::jsonText(object, key) == "true";
}

void readText(const Json& object, std::string_view key, std::string& field) {
    if (auto text = platform::jsonText(object, key)) {
        field = std::move(*text);
    }
}

// A rate text in the current locale; nothing for a missing key or a text that is no number.
std::optional<double> rate(const Json& object, std::string_view key) {
    auto text = platform::jsonText(object, key);
    return text ? platform::localeNumber(*text) : std::nullopt;
}

void readRate(const Json& object, std::string_view key, double& field) {
    if (auto number = rate(object, key)) {
        field = *number;
    }
}

void readColor(const Json& object, std::string_view key, platform::graphics::Color& field) {
    if (auto text = platform::jsonText(object, key)) {
        field = initWithHexString(*text);
    }
}

} // namespace

AdSettings& AdSettings::shared() {
    return platform::ProcessState::current().member<AdSettings>([] { return new AdSettings; });
}

AdSettings::AdSettings() {
    const auto& values = platform::Settings::shared();
    adMobAppId = values.value(adsApplicationIdSetting);
    interstitialAdUnitId = values.value(adsInterstitialUnitIdSetting);
    bannerAdUnitId = values.value(adsBannerUnitIdSetting);
    tapJoyKey = values.value(tapJoyKeySetting);
}

void parseAdSettings(const VelkScreen& adsScreen, const Json& globalSettings, AdSettings& settings) {
    static const Json noSettings = Json::object();
    const Json& screen = adsScreen.jsonVars ? *adsScreen.jsonVars : noSettings;

    settings.adsOn = flag(screen, "adsOn");
    if (platform::jsonBoolean(globalSettings, "adsOn") == false) {
        settings.adsOn = false;
    }
    settings.TeskadsOn = flag(screen, "TeskadsOn");
    readText(screen, "adMobAppId", settings.adMobAppId);
    readText(screen, "interstialAdUnitId", settings.interstitialAdUnitId);
    readText(screen, "bannerAdUnitId", settings.bannerAdUnitId);
    readRate(screen, "interstialShowRate", settings.interstitialShowRate);
    readRate(screen, "truthOrDareRate", settings.truthOrDareRate);
    readRate(screen, "imageGalleryRate", settings.imageGalleryRate);
    settings.favoriteOn = flag(screen, "favoriteOn");
    readColor(screen, "selectedButtonColor", settings.selectedButtonColor);
    readColor(screen, "UnSelectedButtonColor", settings.UnSelectedButtonColor);
    readText(screen, "tapJoyPlacementName", settings.tapJoyPlacementName);
    readText(screen, "tapJoyKey", settings.tapJoyKey);
    readRate(screen, "quizInterstitialRate", settings.quizInterstitialRate);
    readRate(screen, "wyrInterstitialRate", settings.wyrInterstitialRate);
    if (auto number = rate(screen, "backIntRate")) {
        settings.backIntRate = *number;
    }
    if (auto text = platform::jsonText(screen, "dontShowAdsVersion")) {
        if (auto number = platform::decimalNumber(*text)) {
            settings.dontShowAdsVersion = *number;
            if (*number == 1) {
                settings.adsOn = false;
            }
        }
    }
    if (auto text = platform::jsonText(screen, "showOnTutSwip")) {
        settings.showOnTutorialSwipe = *text == "true";
    }
    settings.shareOn = flag(screen, "shareOn");
    if (settings.shareOn) {
        settings.shareButtonColor =
            initWithHexString(platform::jsonText(screen, "shareButtonColor").value_or("#FFFFFF"));
    }
    settings.houseAds = ScreenChildItemHelper::getChildItems(adsScreen);
}

} // namespace harrowmere
