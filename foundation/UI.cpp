#include "foundation/UI.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/ProcessState.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/events/Animation.h"
#include "runtime/VelkApplication.h"

#include <vector>

namespace harrowmere {
namespace {

using platform::ui::ActivityIndicatorView;

constexpr double fadeInDuration = 0.5;
constexpr double fadeOutDuration = 0.3;

std::vector<std::shared_ptr<ActivityIndicatorView>>
loadingScreensOf(const std::shared_ptr<platform::ui::Window>& window) {
    std::vector<std::shared_ptr<ActivityIndicatorView>> screens;
    if (window == nullptr) {
        return screens;
    }
    for (const auto& subview : window->subviews()) {
        if (auto indicator = std::dynamic_pointer_cast<ActivityIndicatorView>(subview)) {
            screens.push_back(std::move(indicator));
        }
    }
    return screens;
}

void setShadow(platform::ui::View& view, const platform::graphics::Color& color, double opacity,
               double radius, platform::graphics::Size offset) {
    auto& layer = view.layer();
    layer.setShadowColor(color);
    layer.setShadowOpacity(opacity);
    layer.setShadowRadius(radius);
    layer.setShadowOffset(offset);
}

} // namespace

UI& UI::shared() {
    return platform::ProcessState::current().member<UI>([] { return new UI; });
}

void UI::fadeInLoadingScreen(std::function<void()> completion) {
    auto loadingScreen = makeActivityIndicator(platform::ui::Screen::main().bounds(),
                                               platform::ui::ActivityIndicatorViewStyle::Gray);
    loadingScreen->setBackgroundColor(platform::graphics::colors::white);
    loadingScreen->setAlpha(0);
    if (const auto window = platform::ui::Application::shared().keyWindow()) {
        window->addSubview(loadingScreen);
    }
    platform::ui::animate(
        fadeInDuration, [&loadingScreen] { loadingScreen->setAlpha(1); },
        [completion = std::move(completion)](bool) {
            if (completion) {
                completion();
            }
        });
}

void UI::removeLoadingScreen() {
    const auto loadingScreens = loadingScreensOf(platform::ui::Application::shared().keyWindow());
    if (loadingScreens.empty()) {
        platform::consoleLine("You must call fade loading screen before calling remove loading screen");
        return;
    }
    platform::ui::animate(
        fadeOutDuration,
        [&loadingScreens] {
            for (const auto& loadingScreen : loadingScreens) {
                loadingScreen->setAlpha(0);
            }
        },
        [loadingScreens](bool) {
            for (const auto& loadingScreen : loadingScreens) {
                loadingScreen->removeFromSuperview();
            }
        });
}

std::shared_ptr<platform::ui::ViewController> UI::topViewController() {
    const auto window = platform::ui::Application::shared().keyWindow();
    auto top = window ? window->rootViewController() : nullptr;
    while (top != nullptr) {
        auto presented = top->presentedViewController();
        if (presented == nullptr) {
            break;
        }
        top = std::move(presented);
    }
    return top;
}

void UI::addShadow(platform::ui::View& view) {
    setShadow(view, platform::graphics::colors::black, 0.9, 3, {2, 4});
}

std::shared_ptr<ActivityIndicatorView> UI::screenActivityIndicator() {
    auto indicator = makeActivityIndicator(
        {{0, 0}, {platform::ui::Screen::main().bounds().width(), VelkApplication::shared()->screenHeight()}},
        platform::ui::ActivityIndicatorViewStyle::WhiteLarge);
    indicator->setColor(platform::graphics::colors::darkGray);
    return indicator;
}

std::shared_ptr<ActivityIndicatorView> makeActivityIndicator(const platform::graphics::Rect& frame,
                                                             platform::ui::ActivityIndicatorViewStyle style) {
    auto indicator = std::make_shared<ActivityIndicatorView>(frame, style);
    indicator->startAnimating();
    return indicator;
}

void addDropShadow(platform::ui::View& view) {
    setShadow(view, platform::graphics::colors::darkGray, 0.7, 2, {0, 3});
}

void killLoadingScreen(platform::ui::View& view) {
    // A copy: removing a subview changes the list being walked.
    const auto subviews = view.subviews();
    for (const auto& subview : subviews) {
        if (subview->tag() == loadingViewTag) {
            subview->removeFromSuperview();
            return;
        }
        killLoadingScreen(*subview);
    }
}

} // namespace harrowmere
