#include "platform/web/internal/WebEngineHost.h"

#include "platform/core/AppHome.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/LoadableModule.h"
#include "platform/glib/GLibMainContext.h"
#include "platform/web/WebEngine.h"
#include "platform/web/internal/PrivateRuntimeFolder.h"
#include "platform/web/internal/PrivateXServer.h"
#include "platform/web/internal/SandboxProbe.h"
#include "platform/web/internal/WebDataFolder.h"

#include <cstdlib>
#include <optional>

namespace platform::web {
namespace {

std::optional<std::string>& chosenDisplay() {
    static std::optional<std::string> display;
    return display;
}

void cannotStart(const std::string& reason) {
    consoleLine("WebView: the web engine cannot start (" + reason + "); pages are shown as text");
}

// The display the engine draws with: the program's, or a private server's, which the engine's
// web processes find through the environment, as they take no display of their own.
std::optional<std::string> engineDisplay() {
    if (chosenDisplay()) {
        return chosenDisplay();
    }
    const auto folder = privateRuntimeFolder();
    if (!folder) {
        cannotStart(folder.error().message());
        return std::nullopt;
    }
    auto server = PrivateXServer::start(*folder);
    if (!server) {
        cannotStart(server.error().message());
        return std::nullopt;
    }
    static const std::unique_ptr<PrivateXServer> running = std::move(server).value();
    ::setenv("DISPLAY", running->display().c_str(), 1);
    ::setenv("XAUTHORITY", running->authorityFile().c_str(), 1);
    // A private display has no accessibility bus: an empty address keeps the web processes from
    // looking for one (and saying so on standard error).
    ::setenv("WEBKIT_A11Y_BUS_ADDRESS", "", 0);
    return running->display();
}

WebEngineModule* startEngine() {
    auto* module = static_cast<WebEngineModule*>(loadModule("harrowmere_web.so", "harrowmere_web_module"));
    if (module == nullptr) {
        return nullptr;
    }
    glib::integrateDefaultMainContext();
    const auto display = engineDisplay();
    if (!display) {
        return nullptr;
    }
    const auto data = WebDataFolder::claim();
    if (!data) {
        cannotStart(data.error().message());
        return nullptr;
    }
    EngineStartOptions options;
    options.display = *display;
    options.dataFolder = data->data.string();
    options.cacheFolder = data->caches.string();
    options.sandboxed = sandboxIsAvailable();
    if (const Result<void> started = module->start(options); !started) {
        cannotStart(started.error().message());
        return nullptr;
    }
    return module;
}

} // namespace

void setWebEngineDisplay(std::string display) {
    chosenDisplay() = std::move(display);
}

WebEngineModule* sharedWebEngine() {
    // The engine lives as long as the process; the loop that runs its GLib work is the run's.
    static WebEngineModule* const engine = startEngine();
    if (engine != nullptr) {
        glib::integrateDefaultMainContext();
    }
    return engine;
}

} // namespace platform::web
