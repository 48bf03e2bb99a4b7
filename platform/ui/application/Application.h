#pragma once

#include "platform/core/Object.h"
#include "platform/core/Settings.h"
#include "platform/core/Url.h"
#include "platform/ui/application/DesktopAddress.h"
#include "platform/ui/application/InterfaceTraits.h"
#include "platform/ui/application/UrlOpener.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

class Application;
class Window;

// The URL schemes that open, comma-separated.
inline constexpr Setting openableSchemesSetting{"application.openable_schemes", ""};
// "desktop": a window run hands the addresses it opens to the desktop's opener; "record": it
// only records them, as a headless run does.
inline constexpr Setting openUrlsSetting{"application.open_urls", "desktop"};

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching(Application& /*application*/) { return true; }
    // The window that the application makes key and visible once launching has finished.
    virtual std::shared_ptr<Window> window() const { return nullptr; }
};

// The running application: its delegate, its key window, the status bar, and the opening of
// other applications' URLs. Every request is recorded. With an opener installed (a window run)
// web, mail and maps addresses and the files this run made for the person go to it; without
// one nothing is launched. Either way a URL whose scheme is one of the setting
// "application.openable_schemes" (comma-separated, none by default) counts as opened, and
// every other one does not. The program has no page of the device's settings to open.
class Application : public platform::Object {
public:
    struct OpenRequest {
        Url url;
        bool opened = false;
    };

    static Application& shared();

    // Keeps the delegate, tells it that launching has finished, then makes its window key and
    // visible, as the platform's main interface does. Answers the delegate's answer.
    bool launch(std::shared_ptr<ApplicationDelegate> delegate);
    const std::shared_ptr<ApplicationDelegate>& delegate() const { return delegate_; }

    std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
    // Windows make themselves key.
    void setKeyWindow(const std::shared_ptr<Window>& window) { keyWindow_ = window; }

    // This application's page of the device's settings, which this program does not have: its
    // settings are its options and environment variables.
    static Url openSettingsURL();
    bool canOpenURL(const Url& url) const;
    // Records the request, hands it to the opener where it takes it, and prints one console line
    // saying what became of it; the completion hears on the main run loop whether it opened.
    void open(const Url& url, std::function<void(bool)> completion = {});
    // Main thread only; nullptr takes it away (tests).
    void installOpener(std::shared_ptr<UrlOpener> opener) { opener_ = std::move(opener); }
    // A file this run made for the person, which the opener may then be given.
    void allowOpeningFile(const std::filesystem::path& file) { openableFiles_.add(file); }
    const std::vector<OpenRequest>& openRequests() const { return openRequests_; }
    // Tests start each case with nothing recorded and no file openable.
    void forgetOpenRequests() {
        openRequests_.clear();
        openableFiles_ = {};
    }

    // The application leaving the foreground (the person switches away) and coming back, each
    // posted on the default notification centre; a repeat of the state it is in posts nothing.
    static constexpr const char* willResignActiveNotification = "UIApplicationWillResignActiveNotification";
    static constexpr const char* didBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
    bool isActive() const { return active_; }
    void resignActive();
    void becomeActive();

    // The key window's status bar; shown, in the default style, without a key window.
    bool isStatusBarHidden() const;
    StatusBarStyle statusBarStyle() const;

private:
    Application() = default;

    std::shared_ptr<ApplicationDelegate> delegate_;
    std::weak_ptr<Window> keyWindow_;
    bool isOpenableScheme(const Url& url) const;
    // Whether the request opened, after its console line.
    bool deliver(const Url& url);

    std::vector<OpenRequest> openRequests_;
    std::shared_ptr<UrlOpener> opener_;
    OpenableFiles openableFiles_;
    bool active_ = true;
};

} // namespace platform::ui
