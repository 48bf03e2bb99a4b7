#include "platform/web/internal/EnginePageView.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/views/DisplayChanges.h"
#include "platform/web/WebView.h"

#include <cmath>

namespace platform::web {
namespace {

// A finger that moves less than this far is a tap.
constexpr double tapSlop = 10;

} // namespace

// Each event goes to the owning web view on a later turn of the main loop.
class EnginePageView::Events final : public EnginePageEvents {
public:
    Events(EnginePageView& view, std::weak_ptr<WebView> owner) : view_(view), owner_(std::move(owner)) {}

    void pageBeganNavigation(const std::string& url) override {
        later([url](WebView& web) { web.enginePageBeganNavigation(url); });
    }
    void pageCommitted(const std::string& url) override {
        later([url](WebView& web) { web.enginePageCommitted(url); });
    }
    void pageFinished() override {
        later([](WebView& web) { web.enginePageFinished(); });
    }
    void pageFailed(net::HttpErrorKind kind, const std::string& description, bool provisional) override {
        later([error = Error{kind, description}, provisional](WebView& web) {
            web.enginePageFailed(error, provisional);
        });
    }
    void titleChanged(const std::string& title) override {
        later([title](WebView& web) { web.enginePageTitleChanged(title); });
    }
    void pageChanged() override {
        view_.pageChanged();
        later([](WebView& web) { web.enginePageScrolled(); });
    }
    void openElsewhere(const std::string& url) override {
        later([url](WebView& web) { web.enginePageOpensElsewhere(url); });
    }
    void webProcessEnded() override {
        later([](WebView& web) { web.enginePageProcessEnded(); });
    }
    void consoleLine(const std::string& line) override { platform::consoleLine(line); }

private:
    template <class Action> void later(Action action) {
        RunLoop::main().post([owner = owner_, action = std::move(action)] {
            if (const auto web = owner.lock()) {
                action(*web);
            }
        });
    }

    EnginePageView& view_;
    std::weak_ptr<WebView> owner_;
};

EnginePageView::EnginePageView(WebEngineModule& engine, std::weak_ptr<WebView> owner)
    : events_(std::make_unique<Events>(*this, std::move(owner))), page_(engine.makePage(*events_)) {}

// The page goes before the events it reports to.
EnginePageView::~EnginePageView() {
    page_.reset();
}

void EnginePageView::fitPageToBounds() {
    const graphics::Size size = bounds().size;
    page_->resize(static_cast<int>(std::lround(size.width)), static_cast<int>(std::lround(size.height)),
                  ui::Screen::main().scale());
}

void EnginePageView::pageChanged() {
    stale_ = true;
    ui::noteDisplayChange();
}

void EnginePageView::draw(graphics::Canvas& canvas) const {
    if (stale_ || !drawn_) {
        stale_ = false;
        if (auto pixels = page_->draw()) {
            drawn_ = graphics::Image::fromPremultipliedPixels(pixels->width, pixels->height,
                                                              std::move(pixels->pixels), pixels->scale);
        }
    }
    if (drawn_) {
        canvas.drawImage(*drawn_, {{0, 0}, drawn_->size()});
    }
}

void EnginePageView::touchesBegan(const ui::TouchSet& touches) {
    touchStart_ = touchLast_ = touches.front()->locationIn(this);
    dragging_ = false;
}

void EnginePageView::touchesMoved(const ui::TouchSet& touches) {
    const graphics::Point location = touches.front()->locationIn(this);
    if (!dragging_ && std::hypot(location.x - touchStart_.x, location.y - touchStart_.y) >= tapSlop) {
        dragging_ = true;
    }
    if (dragging_) {
        // The page follows the finger.
        page_->scrollBy(location.x, location.y, touchLast_.x - location.x, touchLast_.y - location.y);
        touchLast_ = location;
    }
}

void EnginePageView::touchesEnded(const ui::TouchSet& touches) {
    if (dragging_) {
        touchesMoved(touches);
        dragging_ = false;
        return;
    }
    const graphics::Point location = touches.front()->locationIn(this);
    becomeFirstResponder();
    page_->click(location.x, location.y);
}

void EnginePageView::touchesCancelled(const ui::TouchSet&) {
    dragging_ = false;
}

void EnginePageView::insertText(const std::string& text) {
    if (text == "\n") {
        page_->pressKey(EnginePage::Key::enter);
    } else {
        page_->typeText(text);
    }
}

void EnginePageView::deleteBackward() {
    page_->pressKey(EnginePage::Key::backspace);
}

} // namespace platform::web
