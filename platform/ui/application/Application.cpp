#include "platform/ui/application/Application.h"

#include "platform/core/Ascii.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/ProcessState.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/views/StatusBarView.h"

#include <algorithm>
#include <string_view>

namespace platform::ui {

namespace {

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

} // namespace

Application& Application::shared() {
    return ProcessState::current().member<Application>([] { return new Application; });
}

bool Application::launch(std::shared_ptr<ApplicationDelegate> delegate) {
    delegate_ = std::move(delegate);
    if (!delegate_) {
        return false;
    }
    const bool answer = delegate_->didFinishLaunching(*this);
    if (const auto window = delegate_->window()) {
        window->makeKeyAndVisible();
    }
    return answer;
}

Url Application::openSettingsURL() {
    return *Url::fromString("app-settings:");
}

bool Application::canOpenURL(const Url& url) const {
    if (url == openSettingsURL()) {
        consoleLine("This program has no settings page to open: its settings are its options and environment "
                    "variables (harrowmere --help, README)");
        return false;
    }
    if (opener_ && opener_->isAvailable() && desktopAddressOf(url, openableFiles_)) {
        return true;
    }
    return isOpenableScheme(url);
}

bool Application::isOpenableScheme(const Url& url) const {
    const auto scheme = url.scheme();
    if (!scheme) {
        return false;
    }
    const std::string wanted = asciiLowercased(*scheme);
    const std::string schemes = Settings::shared().value(openableSchemesSetting);
    for (std::size_t start = 0; start <= schemes.size();) {
        const std::size_t comma = std::min(schemes.find(',', start), schemes.size());
        if (asciiLowercased(trimmed(std::string_view(schemes).substr(start, comma - start))) == wanted) {
            return true;
        }
        start = comma + 1;
    }
    return false;
}

void Application::open(const Url& url, std::function<void(bool)> completion) {
    const bool opened = deliver(url);
    openRequests_.push_back({url, opened});
    if (completion) {
        RunLoop::main().post([completion = std::move(completion), opened] { completion(opened); });
    }
}

bool Application::deliver(const Url& url) {
    const std::string summary = "'" + addressSummary(url) + "'";
    if (url == openSettingsURL()) {
        consoleLine("Not opened " + summary + ": this program has no settings page");
        return false;
    }
    if (!opener_) {
        const bool opened = isOpenableScheme(url);
        consoleLine("Recorded the address " + summary + (opened ? ", as opened" : ", not opened") +
                    ": a run without a window hands no address to the desktop");
        return opened;
    }
    if (const auto address = desktopAddressOf(url, openableFiles_)) {
        if (auto started = opener_->open(*address); !started) {
            consoleLine("Could not open " + summary + ": " + started.error().message());
            return false;
        }
        consoleLine("Opened " + summary + " with the desktop's opener");
        return true;
    }
    if (isOpenableScheme(url)) {
        consoleLine("Recorded the address " + summary + ", as opened: its scheme is among the openable ones");
        return true;
    }
    consoleLine("Not opened " + summary +
                ": the desktop is given only web and mail addresses and the files this run saved");
    return false;
}

bool Application::isStatusBarHidden() const {
    const auto window = keyWindow();
    return window && window->statusBar().isHidden();
}

StatusBarStyle Application::statusBarStyle() const {
    const auto window = keyWindow();
    return window ? window->statusBar().style() : StatusBarStyle::Default;
}

void Application::resignActive() {
    if (!active_) {
        return;
    }
    NotificationCenter::defaultCenter().post(willResignActiveNotification, nullptr);
    active_ = false;
}

void Application::becomeActive() {
    if (active_) {
        return;
    }
    active_ = true;
    NotificationCenter::defaultCenter().post(didBecomeActiveNotification, nullptr);
}

} // namespace platform::ui
