#pragma once

#include "platform/core/Result.h"
#include "platform/net/HttpError.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::web {

// What a page of the engine tells its owner, always on the main thread and never from inside
// the call of the owner's that caused it.
class EnginePageEvents {
public:
    // A main-frame navigation that the page began itself (a link, a form, a script).
    virtual void pageBeganNavigation(const std::string& url) = 0;
    // The navigation's first answer is the page now shown, at this address.
    virtual void pageCommitted(const std::string& url) = 0;
    virtual void pageFinished() = 0;
    // The navigation under way failed, before its commit (`provisional`) or after; a navigation
    // that the owner replaced or stopped is never reported.
    virtual void pageFailed(net::HttpErrorKind kind, const std::string& description, bool provisional) = 0;
    virtual void titleChanged(const std::string& title) = 0;
    // The page's pixels or its scroll position changed: a later draw shows something new.
    virtual void pageChanged() = 0;
    // A top-level navigation to an address this web view does not show (another scheme).
    virtual void openElsewhere(const std::string& url) = 0;
    // The engine's process for this page ended; a later load starts another.
    virtual void webProcessEnded() = 0;
    // A line for the program's console (a script's dialog answered, a window not opened).
    virtual void consoleLine(const std::string& line) = 0;

protected:
    ~EnginePageEvents() = default;
};

// A request as the engine sends it: the main request of a page.
struct EngineRequest {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
};

struct EngineUserScript {
    std::string source;
    bool atDocumentStart = false;
    bool forMainFrameOnly = true;
};

// The page's pixels: premultiplied 0xAARRGGBB words, rows packed, at `scale` pixels a point.
struct EnginePixels {
    int width = 0;
    int height = 0;
    double scale = 1;
    std::vector<std::uint32_t> pixels;
};

// Where the page is scrolled to and how large it is, in points.
struct EngineScrollState {
    double x = 0;
    double y = 0;
    double contentWidth = 0;
    double contentHeight = 0;
};

// One page of the engine: a browser view laid out at a size in points, off screen. Main
// thread only.
class EnginePage {
public:
    virtual ~EnginePage() = default;

    virtual void load(const EngineRequest& request) = 0;
    virtual void loadHtml(const std::string& html, const std::string& baseUrl) = 0;
    virtual void reload(bool bypassingCache) = 0;
    virtual void stopLoading() = 0;

    virtual void setUserAgent(const std::string& userAgent) = 0;
    // Given again before each load: the scripts of the web view's configuration then.
    virtual void setUserScripts(const std::vector<EngineUserScript>& scripts) = 0;
    // The completion gets the script's value as text, or the exception's message as the failure.
    virtual void evaluateJavaScript(const std::string& script,
                                    std::function<void(Result<std::string>)> completion) = 0;
    // What the page shows where it draws nothing of its own; straight components, 0 to 1.
    virtual void setBackgroundColor(double red, double green, double blue, double alpha) = 0;

    // Lays the page out at this size in points for a screen of `scale` pixels a point.
    virtual void resize(int width, int height, double scale) = 0;
    // The page as it is now; nothing before the page has a size.
    virtual std::optional<EnginePixels> draw() = 0;
    // Known after the page said so (scrolled, laid out); zeros before.
    virtual EngineScrollState scrollState() const = 0;

    // A finger at a point of the page, in points: a click, a drag scrolls by the distance moved.
    virtual void click(double x, double y) = 0;
    virtual void scrollBy(double x, double y, double dx, double dy) = 0;
    // Typed into the page's focused element.
    virtual void typeText(const std::string& text) = 0;
    enum class Key { backspace, enter, escape };
    virtual void pressKey(Key key) = 0;
};

// How the engine starts, once per process.
struct EngineStartOptions {
    // The X display GTK opens by name.
    std::string display;
    // Cookies, caches and local storage live here.
    std::string dataFolder;
    std::string cacheFolder;
    // The web processes run in the engine's sandbox.
    bool sandboxed = false;
};

// The engine (WebKitGTK), in a module of its own, loaded the first time a run makes a web view.
class WebEngineModule {
public:
    // Once per process; a failure says why the engine cannot start.
    virtual Result<void> start(const EngineStartOptions& options) = 0;
    // Only after a start that succeeded.
    virtual std::unique_ptr<EnginePage> makePage(EnginePageEvents& events) = 0;

protected:
    ~WebEngineModule() = default;
};

} // namespace platform::web
