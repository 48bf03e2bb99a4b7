#pragma once

#include "platform/core/Object.h"
#include "platform/core/Settings.h"
#include "platform/core/Url.h"
#include "platform/ui/application/InterfaceTraits.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

class Application;
class Window;

// The URL schemes that open, comma-separated.
inline constexpr Setting openableSchemesSetting{"application.openable_schemes", ""};

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching(Application& /*application*/) { return true; }
    // The window that the application makes key and visible once launching has finished.
    virtual std::shared_ptr<Window> window() const { return nullptr; }
};

// The running application: its delegate, its key window, the status bar, and the opening of
// other applications' URLs, which only records what was asked: a URL opens when its scheme is
// one of the setting "application.openable_schemes" (comma-separated, none by default), and
// nothing is launched.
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

    // This application's page of the device's settings, which the application can always open.
    static Url openSettingsURL();
    bool canOpenURL(const Url& url) const;
    // Records the request; the completion hears on the main run loop whether it opened.
    void open(const Url& url, std::function<void(bool)> completion = {});
    const std::vector<OpenRequest>& openRequests() const { return openRequests_; }
    // Tests start each case with nothing recorded.
    void forgetOpenRequests() { openRequests_.clear(); }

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
    std::vector<OpenRequest> openRequests_;
    bool active_ = true;
};

} // namespace platform::ui
