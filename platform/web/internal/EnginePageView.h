#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/views/View.h"
#include "platform/web/WebEngineModule.h"

#include <memory>
#include <optional>

namespace platform::web {

class WebView;

// A page of the engine as a view: it draws the page's pixels at its own size and the screen's
// scale, fetched again only after the page changed (so at most once a frame), and hands the
// page a tap as a click, a drag as a scroll and typed text as key presses. The engine's events
// reach the owning web view on the main run loop, never from inside the call that caused them.
class EnginePageView : public ui::View {
public:
    EnginePageView(WebEngineModule& engine, std::weak_ptr<WebView> owner);
    ~EnginePageView() override;

    EnginePage& page() { return *page_; }
    // The page is laid out anew at the view's size.
    void fitPageToBounds();
    void draw(graphics::Canvas& canvas) const override;

    void touchesBegan(const ui::TouchSet& touches) override;
    void touchesMoved(const ui::TouchSet& touches) override;
    void touchesEnded(const ui::TouchSet& touches) override;
    void touchesCancelled(const ui::TouchSet& touches) override;
    bool canBecomeFirstResponder() const override { return true; }
    void insertText(const std::string& text) override;
    void deleteBackward() override;

private:
    class Events;
    void pageChanged();

    std::unique_ptr<Events> events_;
    std::unique_ptr<EnginePage> page_;
    mutable std::optional<graphics::Image> drawn_;
    mutable bool stale_ = true;
    // The finger of a touch under way, in this view's coordinates.
    graphics::Point touchStart_;
    graphics::Point touchLast_;
    bool dragging_ = false;
};

} // namespace platform::web
