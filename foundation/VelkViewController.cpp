#include "foundation/VelkViewController.h"

#include "foundation/FavoritesBarButton.h"
#include "foundation/HexColor.h"
#include "foundation/ImageViewLoading.h"
#include "foundation/ItemSettings.h"
#include "foundation/VelkNavigationController.h"
#include "foundation/VelkTransitionTypes.h"
#include "platform/core/PercentEncoding.h"
#include "platform/core/Url.h"
#include "platform/graphics/ReadableColor.h"
#include "platform/kits/BannerView.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/views/ActivityIndicatorView.h"
#include "platform/ui/views/NavigationBar.h"
#include "platform/ui/views/NavigationItem.h"
#include "platform/ui/views/SystemTint.h"
#include "runtime/AdSettings.h"
#include "runtime/VelkApplication.h"

namespace harrowmere {
namespace {

using platform::graphics::Color;

std::shared_ptr<VelkTheme> firstTheme() {
    const auto& themes = VelkApplication::shared()->themes;
    return themes.empty() ? nullptr : themes.front();
}

// A flag decided by the screen's text alone when it has one, else by the theme's.
bool screenOrThemeFlag(const VelkItem& screen, std::string_view key) {
    if (const auto text = itemText(screen, key)) {
        return *text == "true";
    }
    const auto theme = firstTheme();
    return theme != nullptr && itemText(*theme, key) == "true";
}

// A colour read from the screen's text when it has one, else the theme's stored colour; none
// when neither configures one.
std::optional<Color> configuredColor(const VelkItem& screen, std::string_view key,
                                     std::optional<Color> VelkTheme::*themeColor) {
    if (const auto text = itemText(screen, key)) {
        return initWithHexString(*text);
    }
    const auto theme = firstTheme();
    return theme != nullptr ? (*theme).*themeColor : std::nullopt;
}

// The configured colour, else black.
Color screenOrThemeColor(const VelkItem& screen, std::string_view key,
                         std::optional<Color> VelkTheme::*themeColor) {
    return configuredColor(screen, key, themeColor).value_or(platform::graphics::colors::black);
}

platform::graphics::Rect keyWindowBounds() {
    if (const auto window = platform::ui::Application::shared().keyWindow()) {
        return {{0, 0}, window->frame().size};
    }
    return {{0, 0}, platform::ui::Screen::main().bounds().size};
}

} // namespace

VelkViewController::VelkViewController()
    : screenWidth_(platform::ui::Screen::main().bounds().width()),
      bannerView_(std::make_shared<platform::kits::BannerView>()),
      activityScreen_(std::make_shared<platform::ui::View>(keyWindowBounds())),
      pluginHasAdsEnabled_(AdSettings::shared().adsOn) {
    bannerView_->setAdUnitID(AdSettings::shared().bannerAdUnitId);
}

VelkViewController::~VelkViewController() = default;

std::shared_ptr<VelkNavigationController> VelkViewController::velkNavigationController() const {
    return std::dynamic_pointer_cast<VelkNavigationController>(navigationController());
}

std::optional<Color> VelkViewController::navigationBarColor() const {
    if (itemHasKey(*screenData(), "navBarBackgroundColor")) {
        return screenData()->navBarBackgroundColor;
    }
    if (const auto theme = firstTheme()) {
        return theme->navbarColor;
    }
    return std::nullopt;
}

Color VelkViewController::backgroundColor() const {
    return screenOrThemeColor(*screenData(), "backgroundColor", &VelkTheme::backgroundColor);
}

bool VelkViewController::prefersStatusBarHidden() const {
    return screenOrThemeFlag(*screenData(), "hideStatusBar");
}

bool VelkViewController::prefersNavigationBarHidden() const {
    return screenOrThemeFlag(*screenData(), "hideNavBar");
}

Color VelkViewController::leftBarButtonColor() const {
    return screenOrThemeColor(*screenData(), "navBarBackButtonColor", &VelkTheme::leftBarButtonColor);
}

Color VelkViewController::barButtonColor() const {
    if (const auto configured =
            configuredColor(*screenData(), "navBarBackButtonColor", &VelkTheme::leftBarButtonColor)) {
        return *configured;
    }
    const auto bar = navigationBarColor();
    if (!bar) {
        return platform::ui::systemTintColor;
    }
    const Color plain = platform::graphics::plainColorOn(*bar);
    return plain == platform::graphics::colors::white
               ? plain
               : platform::graphics::readableOn(*bar, platform::ui::systemTintColor);
}

bool VelkViewController::alwaysShowBackButton() const {
    if (const auto text = itemText(*screenData(), "showsBackButton")) {
        return *text == "true";
    }
    const auto theme = firstTheme();
    return theme != nullptr && theme->alwaysShowBackButton.value_or(false);
}

VelkTransitionTypes VelkViewController::transitionType() const {
    if (mutableTransitionType_) {
        return *mutableTransitionType_;
    }
    const auto theme = firstTheme();
    const auto text = theme != nullptr ? itemText(*theme, "transitionType") : std::nullopt;
    const auto named = text ? velkTransitionTypeFromRawValue(*text) : std::nullopt;
    return named.value_or(VelkTransitionTypes::normal);
}

platform::ui::InterfaceOrientationMask VelkViewController::supportedInterfaceOrientations() const {
    return platform::ui::InterfaceOrientationMask::portrait();
}

platform::ui::InterfaceOrientation VelkViewController::preferredInterfaceOrientationForPresentation() const {
    return platform::ui::InterfaceOrientation::Portrait;
}

void VelkViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    VelkApplication::shared()->currentScreen = shared_from_this();
    if (itemHasKey(*screenData(), "navBarTitleText")) {
        navigationItem()->setTitle(screenData()->navBarTitleText);
    }
    const auto& screenView = view();
    screenView->setBackgroundColor(backgroundColor());
    if (const auto navigation = navigationController()) {
        navigation->navigationBar()->setTranslucent(false);
    }
    // Unlike the trait, the view takes the theme's colour as stored, none included.
    if (const auto text = itemText(*screenData(), "backgroundColor")) {
        screenView->setBackgroundColor(initWithHexString(*text));
    } else if (const auto theme = firstTheme()) {
        screenView->setBackgroundColor(theme->backgroundColor);
    }
    loadBackgroundImage();
}

bool VelkViewController::isEmbedded() const {
    return std::dynamic_pointer_cast<VelkViewController>(parent()) != nullptr;
}

void VelkViewController::loadBackgroundImage() {
    constexpr std::string_view key = "backgroundImageURLSmallDevice";
    if (!itemHasKey(*screenData(), key)) {
        return;
    }
    const auto& screenView = view();
    imageView_ = std::make_shared<GIFImageView>(platform::graphics::Rect{
        {0, 0}, {screenView->frame().width(), VelkApplication::shared()->screenHeight()}});
    const auto encoded = platform::addingPercentEncoding(itemText(*screenData(), key).value_or(""),
                                                         platform::AllowedCharacters::urlQueryAllowed());
    if (const auto url = encoded ? platform::Url::fromString(*encoded) : std::nullopt) {
        velk_setImageAsync(imageView_, *url);
    }
    // Added now, so that everything a subclass adds later lies in front of it.
    screenView->addSubview(imageView_);
}

void VelkViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    const auto navigation = navigationController();
    if (!prefersNavigationBarHidden() && navigation != nullptr) {
        // The screen's key alone decides, even when the colour it holds is none.
        if (itemHasKey(*screenData(), "navBarBackgroundColor") || firstTheme()) {
            navigation->navigationBar()->setBarTintColor(navigationBarColor());
        }
    }
    // A screen embedded in another leaves the current screen to its host, which the user sees.
    if (!isEmbedded()) {
        VelkApplication::shared()->currentScreen = shared_from_this();
    }
    // Its favourite may have been deleted in the list while another tab was shown.
    if (auto* favorites = dynamic_cast<FavoritesBarButton*>(navigationItem()->rightBarButtonItem().get())) {
        favorites->updateFavoriteTint();
    }
}

void VelkViewController::viewDidLayoutSubviews() {
    ViewController::viewDidLayoutSubviews();
    if (laidOut_) {
        return;
    }
    screenHeight_ = VelkApplication::shared()->screenHeight();
    screenWidth_ = view()->bounds().width();
    // The background was made while the view still had the window's size; now that the view has
    // its place it covers the usable area, ending where the banner or the tab bar begins.
    if (imageView_) {
        imageView_->setFrame({{0, 0}, {screenWidth_, screenHeight_}});
    }
    if (!dontShowAds_) {
        const bool houseAds = AdSettings::shared().TeskadsOn;
        loadInterstitial();
        if (houseAds) {
            loadHouseBanner();
        } else {
            loadBannerAd();
        }
    }
    laidOut_ = true;
}

void VelkViewController::changeActivityStatus(bool start) {
    if (!start) {
        activityScreen_->removeFromSuperview();
        return;
    }
    // Earlier layers stay in the host, so each start piles another one on top.
    auto dimming = std::make_shared<platform::ui::View>(activityScreen_->frame());
    dimming->setBackgroundColor(platform::graphics::colors::black);
    dimming->setAlpha(0.3);
    auto indicator = std::make_shared<platform::ui::ActivityIndicatorView>(
        activityScreen_->frame(), platform::ui::ActivityIndicatorViewStyle::White);
    activityScreen_->addSubview(dimming);
    activityScreen_->addSubview(indicator);
    indicator->startAnimating();
    view()->addSubview(activityScreen_);
}

} // namespace harrowmere
