#include "app/program/ProgramRun.h"

#include "app/AppDelegate.h"
#include "app/program/DesktopWindow.h"
#include "app/program/IdleMonitor.h"
#include "app/program/ProgramKinds.h"
#include "app/program/ProgramOutputs.h"
#include "app/program/ProgramSession.h"
#include "app/program/Script.h"
#include "app/program/ScriptDriver.h"
#include "classifieds/PostingSearch.h"
#include "foundation/LoadDeadlines.h"
#include "media/VelkScreenCaptureStringInterpolation.h"
#include "media/links/YouTubeDownloader.h"
#include "menus/VelkAllAppsList.h"
#include "places/PoliceScannerWebViewContainerView.h"
#include "places/VelkAirlineTracker.h"
#include "places/weather/VelkWeatherManager.h"
#include "platform/av/PickerCamera.h"
#include "platform/av/ShareSheetCameraRoll.h"
#include "platform/core/AppHome.h"
#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/FileContents.h"
#include "platform/core/Locale.h"
#include "platform/core/Numbers.h"
#include "platform/core/PersonalFolders.h"
#include "platform/core/ProcessState.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/desktop/DesktopShareDestinations.h"
#include "platform/desktop/DesktopUrlOpener.h"
#include "platform/graphics/FontPreparation.h"
#include "platform/kits/Geocoder.h"
#include "platform/kits/LocationManager.h"
#include "platform/kits/TileServices.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/Device.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/ActivityViewController.h"
#include "platform/ui/controllers/ImagePickerCamera.h"
#include "platform/web/WebEngine.h"
#include "runtime/JSONManager.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkResourceHandler.h"
#include "tools/serve/ConfigurationService.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <malloc.h>
#include <sstream>

namespace harrowmere::program {
namespace {

// Long enough for any run; the loop takes no infinite timeout.
constexpr double forever = 365.0 * 24 * 3600;
// A run with nothing to do ends once the program has been idle this long.
constexpr double settledRunIdleSeconds = 1;

void applySettings(const ProgramOptions& options) {
    auto& settings = platform::Settings::shared();
    const auto set = [&settings](const platform::Setting& setting, const std::optional<std::string>& value) {
        if (value) {
            settings.override(setting, *value);
        }
    };
    set(platform::homeSetting, options.home);
    set(platform::bundleSetting, options.bundle);
    set(platform::ui::deviceIdiomSetting, options.device);
    set(platform::kits::LocationServices::fixSetting, options.location);
    set(platform::localeSetting, options.locale);
    if (options.screen) {
        settings.override(platform::ui::screenWidthSetting, platform::numberText(options.screen->width));
        settings.override(platform::ui::screenHeightSetting, platform::numberText(options.screen->height));
        if (options.screen->scale) {
            settings.override(platform::ui::screenScaleSetting, platform::numberText(*options.screen->scale));
        }
    }
    if (options.offline) {
        settings.override(platform::net::Reachability::overrideSetting, "offline");
    }
}

bool wantsWindow(DisplayMode mode) {
    if (mode != DisplayMode::automatic) {
        return mode == DisplayMode::window;
    }
    const auto present = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return present("DISPLAY") || present("WAYLAND_DISPLAY");
}

std::optional<std::string> readScriptText(const std::string& file) {
    if (file == "-") {
        std::ostringstream text;
        text << std::cin.rdbuf();
        return std::move(text).str();
    }
    return platform::readFileContents(file);
}

// The demo app of the bundle, served on a free loopback port.
std::unique_ptr<serve::ConfigurationService> startDemoService() {
    const bool logged = platform::Settings::shared().value(demoAccessLogSetting) == "on";
    auto service = serve::ConfigurationService::start(platform::Bundle::main().resourcePath() / "demo", 0,
                                                      logged ? serve::AccessLogging::console
                                                             : serve::AccessLogging::off);
    if (service == nullptr || service->appIds().empty()) {
        return nullptr;
    }
    return service;
}

// The demo answers the app-list, flight-status, traffic, forecast, video-link, search and
// classified-ads services, the video thumbnails, the geocoding and the map tiles itself and puts the device
// by its harbour, so that the app list, every place screen, the weather labels, the videos and the listings
// work offline; what the user set explicitly stays.
void pointServicesAtDemo(const serve::ConfigurationService& demo) {
    auto& settings = platform::Settings::shared();
    for (const auto& service :
         {appListServiceSetting, flightsServiceSetting, trafficServiceSetting, weatherServiceSetting,
          videoLinkServiceSetting, videoThumbnailServiceSetting, browserSearchServiceSetting}) {
        if (!settings.explicitValue(service)) {
            settings.override(service, demo.address());
        }
    }
    if (!settings.explicitValue(weatherKeySetting)) {
        settings.override(weatherKeySetting, "demo");
    }
    if (!settings.explicitValue(classifiedsSiteSetting)) {
        settings.override(classifiedsSiteSetting, demo.address() + "/classifieds/{city}");
    }
    if (!settings.explicitValue(platform::kits::LocationServices::fixSetting)) {
        settings.override(platform::kits::LocationServices::fixSetting, "50.3755,-4.1427");
    }
    // The demo's own geocoding answers: its harbour's listings are those of its Portland.
    if (!settings.explicitValue(platform::kits::GeocodingService::serviceSetting)) {
        settings.override(platform::kits::GeocodingService::serviceSetting, demo.address() + "/geocoder");
    }
    // The demo's own map tiles (resources/demo/make_tiles.py), unless the user named a service.
    if (!settings.explicitValue(platform::kits::TileServices::normalSetting)) {
        settings.override(platform::kits::TileServices::normalSetting,
                          demo.address() + "/tiles/{z}/{x}/{y}.png");
        if (!settings.explicitValue(platform::kits::TileServices::attributionSetting)) {
            settings.override(platform::kits::TileServices::attributionSetting, "Demo map tiles");
        }
    }
}

// A window run hands addresses to the desktop and shares through its clipboard and mail
// program, and when it is the person's own (the default home) keeps their pictures and
// downloads where their desktop does.
void installDesktopFacilities() {
    auto& settings = platform::Settings::shared();
    if (settings.value(platform::ui::openUrlsSetting) != "record") {
        platform::ui::Application::shared().installOpener(
            std::make_shared<platform::desktop::DesktopUrlOpener>());
    }
    platform::ui::ActivityViewController::installShareDestinations(
        std::make_shared<platform::desktop::DesktopShareDestinations>());
    if (!settings.explicitValue(platform::homeSetting)) {
        platform::PersonalFolders::shared().useDesktopFolders(true);
    }
}

// Without tabs, a first screen that makes no controller leaves the window empty.
std::string emptyStartMessage() {
    const auto model = VelkApplication::shared();
    std::string type;
    if (!model->screens.empty()) {
        const auto& first = model->screens.front();
        const auto item = model->getScreenDataByItemId(first->itemId);
        type = item && !item->itemType.empty() ? item->itemType : first->itemType;
    }
    return "the configuration is in, but its first screen, of item type '" + type +
           "', makes no screen: the window shows nothing";
}

// The process ends with the run. The configuration is most of what it holds, and taking a
// large one apart value by value would be most of the exit, so it is left for the system to
// take back with the process; a global keeps it reachable, so no leak is reported either.
void keepConfigurationUntilExit() {
    static const auto* const kept = new JsonVars(VelkApplication::shared()->jsonVars);
    static_cast<void>(kept);
}

void report(const std::string& message) {
    std::fflush(stdout);
    std::cerr << "harrowmere: " << message << std::endl;
}

// Until the configuration is in (or refused, at the latest at its deadline) and the program is
// idle; once the configuration is in, no longer than a picture it shows may take. What is
// still loading then is named, and the run ends without it.
void runUntilSettled(ProgramSession& session) {
    const auto settled = [] { return IdleMonitor::configurationSettled(); };
    session.runUntil(settled, forever);
    auto& loop = platform::RunLoop::main();
    const double loadedAt = JSONManager::defaultManager().lastLoadFinishedAt().value_or(loop.now());
    const double waited = loadedAt + deadlineSeconds(pictureDeadlineSetting) - loop.now();
    if (session.runUntilIdleFor(settledRunIdleSeconds, settled, std::max(0.0, waited))) {
        return;
    }
    for (const auto& address : platform::net::HttpClient::shared().addressesUnderWay()) {
        report("still loading " + address);
    }
}

// Runs what the options ask once the application has launched; fails as a script fails.
platform::Result<void> runSession(const ProgramOptions& options, ProgramSession& session,
                                  const std::vector<ScriptCommand>& script, bool windowed) {
    auto& loop = platform::RunLoop::main();
    const double start = loop.now();
    if (options.quitWhenLoaded) {
        const IdleMonitor idle(session.window());
        session.runUntil([&] { return IdleMonitor::configurationSettled() && !idle.layoutPending(); },
                         forever);
        return {};
    }
    if (options.script) {
        TRY(ScriptDriver(session).run(script));
    }
    if (options.runForSeconds) {
        session.runUntil([] { return false; }, std::max(0.0, start + *options.runForSeconds - loop.now()));
    } else if (!options.script) {
        if (windowed) {
            session.runUntil([] { return false; }, forever);
        } else {
            runUntilSettled(session);
        }
    }
    return {};
}

} // namespace

int runProgram(const ProgramOptions& options) {
    // Everything the run shares; it ends after everything below, as the run does.
    const platform::ProcessState state;
    // One heap for every thread: a heap of a thread's own grows a page at a time, and a large
    // configuration, parsed on the network thread, would cost thousands of system calls.
    mallopt(M_ARENA_MAX, 1);
    // Read while the configuration downloads, before the first screen needs them.
    platform::graphics::prepareFonts();
    applySettings(options);
    platform::kits::LocationServices::shared().playScriptedFixes();
    std::vector<ScriptCommand> script;
    if (options.script) {
        const auto text = readScriptText(*options.script);
        if (!text) {
            report("cannot read the script " + *options.script);
            return exitUsage;
        }
        auto parsed = parseScript(*text);
        if (!parsed) {
            report(parsed.error().message());
            return exitUsage;
        }
        script = std::move(parsed).value();
    }

    std::unique_ptr<serve::ConfigurationService> demo;
    if (options.demo) {
        demo = startDemoService();
        if (demo == nullptr) {
            report("the demo app cannot be served from the bundle");
            return exitNotLoaded;
        }
        VelkResourceHandler::setConfigurationDataURL(demo->dataURL(demo->appIds().front()));
        pointServicesAtDemo(*demo);
    }
    if (options.dataUrl) {
        VelkResourceHandler::setConfigurationDataURL(*options.dataUrl);
    }

    registerProgramKinds(platform::ClassRegistry::shared());
    platform::ui::ImagePickerCamera::install(std::make_shared<platform::av::PickerCamera>());
    platform::av::installShareSheetCameraRoll();
    const bool windowed = wantsWindow(options.display);
    if (windowed) {
        installDesktopFacilities();
    }
    const auto delegate = std::make_shared<AppDelegate>();
    platform::ui::Application::shared().launch(delegate);
    ProgramSession session(delegate->window());

    std::unique_ptr<DesktopWindow> desktop;
    if (windowed) {
        // Web pages draw with the window's own display.
        if (const char* display = std::getenv("DISPLAY"); display != nullptr && *display != '\0') {
            platform::web::setWebEngineDisplay(display);
        }
        auto opened = DesktopWindow::open(session);
        if (!opened) {
            report(opened.error().message());
            return exitUsage;
        }
        desktop = std::move(opened).value();
    }

    const platform::Result<void> ran = runSession(options, session, script, windowed);
    keepConfigurationUntilExit();
    if (!ran) {
        report(ran.error().message());
    }
    bool outputsWritten = true;
    const auto written = [&outputsWritten](const platform::Result<void>& output) {
        if (!output) {
            report(output.error().message());
            outputsWritten = false;
        }
    };
    if (options.snapshot) {
        written(writeSnapshot(session.window(), *options.snapshot));
    }
    if (options.dump) {
        written(writeDump(session.window(), *options.dump));
    }
    // The run ends as the platform's application does, leaving the foreground first, so that
    // screens keep what the user made (a decorated canvas is archived).
    platform::ui::Application::shared().resignActive();
    if (!ran) {
        return exitScriptFailed;
    }
    if (!outputsWritten) {
        return exitOutputNotWritten;
    }
    if (IdleMonitor::configurationLoaded() && !IdleMonitor::rootInterfaceInstalled()) {
        report(emptyStartMessage());
    }
    if (!IdleMonitor::configurationLoaded()) {
        const auto& failure = JSONManager::defaultManager().loadFailure();
        report("the configuration did not load: " +
               (failure ? failure->reason : std::string("it was still loading when the run ended")));
        return exitNotLoaded;
    }
    return exitDone;
}

} // namespace harrowmere::program
