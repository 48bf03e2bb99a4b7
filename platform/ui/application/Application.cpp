#include "platform/ui/application/Application.h"

#include "platform/core/Ascii.h"
#include "platform/core/NotificationCenter.h"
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
    static Application application;
    return application;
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
        return true;
    }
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
    const bool opened = canOpenURL(url);
    openRequests_.push_back({url, opened});
    if (completion) {
        RunLoop::main().post([completion = std::move(completion), opened] { completion(opened); });
    }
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
