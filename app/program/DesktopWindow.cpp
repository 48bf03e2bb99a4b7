/*
 * Runs the desktop window as a loop driven by one repeating timer: each tick reads input, follows
 * a turned screen and draws if something changed. Input in window pixels is mapped to screen
 * points through the placement of the last frame shown, then passed to the session's finger, a
 * scroll view or the first responder. Drawing updates that placement, so pointer positions match
 * the picture the user sees. Clearing the remembered change count is how other steps ask for a new
 * frame.
 */
#include "app/program/DesktopWindow.h"

#include "app/program/Navigation.h"
#include "app/program/ProgramSession.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/events/TouchInjector.h"
#include "platform/ui/views/DisplayChanges.h"
#include "platform/ui/views/ScrollView.h"
#include "platform/ui/views/View.h"

#include <algorithm>
#include <cmath>

namespace harrowmere::program {
platform::Result<std::unique_ptr<DesktopWindow>> DesktopWindow::open(ProgramSession& session) {
    using platform::desktop::PixelSize;
    auto* desktop = platform::desktop::DesktopModule::shared();
    if (desktop == nullptr) {
        return platform::Error{"cannot open a window: the desktop module could not be loaded"};
    }
    const auto bounds = session.window().bounds();
    const double scale = platform::ui::Screen::main().scale();
    // Points become whole pixels by rounding: 400 by 800 points at scale 2 give 800 by 1600.
    const PixelSize screenPixels{static_cast<int>(std::lround(bounds.width() * scale)),
                                 static_cast<int>(std::lround(bounds.height() * scale))};
    const auto area = desktop->usableDisplayArea();
    auto window = TRY(desktop->openWindow("Harrowmere", openingSize(screenPixels, area)));
    // The title bar and borders take room of the usable area too, once the desktop says how much.
    if (const auto extra = window->decorations(); area && extra != PixelSize{}) {
        // The fit is worked out again from the full screen size, not from the first result. A 1000
        // by 2000 screen in a 1600 by 1000 area opens at 500 by 1000; decorations 100 high then
        // reduce it to 450 by 900.
        const auto fitted =
            openingSize(screenPixels, PixelSize{area->width - extra.width, area->height - extra.height});
        if (fitted != window->size()) {
            window->resize(fitted);
        }
    }
    // The constructor is private, which rules out std::make_unique here.
    return std::unique_ptr<DesktopWindow>(new DesktopWindow(session, std::move(window)));
}

platform::desktop::PixelSize
DesktopWindow::openingSize(platform::desktop::PixelSize screenPixels,
                           std::optional<platform::desktop::PixelSize> usableArea) {
    if (!usableArea || screenPixels.width <= 0 || screenPixels.height <= 0) {
        return screenPixels;
    }
    // One factor for both sides keeps the aspect, and the 1.0 prevents enlargement. For 1000 by
    // 2000 in 1600 by 1000 the candidates are 1.0, 1.6 and 0.5, so the result is 500 by 1000.
    const double shrink = std::min({1.0, static_cast<double>(usableArea->width) / screenPixels.width,
                                    static_cast<double>(usableArea->height) / screenPixels.height});
    // Truncation keeps a side from rounding up past the area, and the minimum of 1 stops a very
    // thin screen from losing a side.
    const auto side = [shrink](int pixels) { return std::max(1, static_cast<int>(pixels * shrink)); };
    return {side(screenPixels.width), side(screenPixels.height)};
}

DesktopWindow::DesktopWindow(ProgramSession& session, std::unique_ptr<platform::desktop::NativeWindow> window)
    : session_(session), window_(std::move(window)), shownScreen_(session.window().bounds().size) {
    // The default scale of 1 stays when no fit exists. placement_.scale is thus always positive,
    // which pointAt needs because it divides by it.
    if (const double scale = fittingScale(); scale > 0) {
        placement_.scale = scale;
    }
    // The callback captures a raw this, so the object must keep its address while the timer runs;
    // moving the unique_ptr that open returns does not change it.
    timer_ =
        platform::RunLoop::main().scheduleTimer(frameInterval, true, [this](platform::Timer&) { tick(); });
}

// Input comes first so that its effects can appear in this tick's frame, and a turn is followed
// before drawing so that the frame is fitted to the new window size.
void DesktopWindow::tick() {
    handleEvents();
    followTurns();
    presentIfChanged();
}

void DesktopWindow::followTurns() {
    const auto screen = session_.window().bounds().size;
    if (screen == shownScreen_) {
        return;
    }
    // At the scale the screen was shown at, so that a turn and a turn back give the window its
    // size again.
    const double scale = placement_.scale;
    shownScreen_ = screen;
    // A 400 by 800 screen shown at 0.5 has a 200 by 400 window; turned to 800 by 400 it gets 400
    // by 200.
    window_->resize({std::max(1, static_cast<int>(std::lround(screen.width * scale))),
                     std::max(1, static_cast<int>(std::lround(screen.height * scale)))});
    shownChanges_.reset();
}

double DesktopWindow::fittingScale() const {
    const auto bounds = session_.window().bounds();
    const auto size = window_->size();
    if (bounds.width() <= 0 || bounds.height() <= 0) {
        return 0;
    }
    // The smaller ratio wins, so neither side overflows: 400 by 800 points in a 400 by 600 window
    // give min(1, 0.75), a picture 300 by 600.
    return std::min(size.width / bounds.width(), size.height / bounds.height());
}

platform::graphics::Point DesktopWindow::pointAt(int x, int y) const {
    // Undoes the placement: with scale 0.75 and left 50, window x 350 becomes (350 - 50) / 0.75 =
    // 400 points. Positions in the margins fall outside the screen, below zero or past its size.
    return {(x - placement_.left) / placement_.scale, (y - placement_.top) / placement_.scale};
}

void DesktopWindow::handleEvents() {
    using Kind = platform::desktop::DesktopEvent::Kind;
    auto& finger = session_.finger();
    // Empties the queue on each tick. A quit request does not end the loop, so events queued
    // behind it are still handled.
    while (const auto event = window_->nextEvent()) {
        switch (event->kind) {
        case Kind::quit:
            session_.requestQuit();
            break;
        case Kind::exposed:
        case Kind::resized:
            // The picture must be drawn again although no view has changed, so the remembered
            // count is dropped.
            shownChanges_.reset();
            break;
        case Kind::pointerDown:
            finger.touchDown(pointAt(event->x, event->y));
            fingerDown_ = true;
            break;
        case Kind::pointerMove:
            // A mouse also moves with no button pressed, which a finger cannot do; those moves are
            // ignored.
            if (fingerDown_) {
                finger.touchMove(pointAt(event->x, event->y));
            }
            break;
        case Kind::pointerUp:
            if (fingerDown_) {
                // The finger is moved to the release point first, so the touch ends there even if
                // no move event reported that position.
                finger.touchMove(pointAt(event->x, event->y));
                finger.touchUp();
                fingerDown_ = false;
            }
            break;
        case Kind::wheel:
            scroll(pointAt(event->x, event->y), event->notches);
            break;
        case Kind::text:
            platform::ui::TouchInjector::type(event->text);
            break;
        case Kind::escapeKey:
            if (const auto backButton = shownBackButton(session_.window())) {
                finger.tap(*backButton);
            }
            break;
        case Kind::backspaceKey:
            if (const auto responder = platform::ui::View::firstResponder()) {
                responder->deleteBackward();
            }
            break;
        case Kind::returnKey:
            platform::ui::TouchInjector::pressReturn();
            break;
        }
    }
}

void DesktopWindow::scroll(platform::graphics::Point at, double notches) {
    // Climbs from the view under the pointer to the nearest enclosing scroll view. That one takes
    // the wheel even when it is already at its end; outer scroll views are not tried.
    for (auto view = session_.window().hitTest(at); view != nullptr; view = view->superview()) {
        if (auto* scrollView = dynamic_cast<platform::ui::ScrollView*>(view.get())) {
            const auto offset = scrollView->contentOffset();
            const double limit =
                std::max(0.0, scrollView->contentSize().height - scrollView->bounds().height());
            // Positive notches move towards the top: from offset 100, one notch gives 60 and minus
            // two give 180. The clamp holds the result between 0 and the limit, which is 0 when
            // the content is shorter than the view.
            scrollView->setContentOffset({offset.x, std::clamp(offset.y - notches * wheelStep, 0.0, limit)});
            return;
        }
    }
}

void DesktopWindow::presentIfChanged() {
    auto& window = session_.window();
    // An empty shownChanges_ equals no count, so the first frame and any requested redraw get past
    // this test.
    if (platform::ui::displayChangeCount() == shownChanges_) {
        return;
    }
    const double scale = fittingScale();
    if (scale <= 0) {
        return;
    }
    const auto frame = renderTarget_.render(window, scale);
    // A failed draw or show leaves the count and placement untouched, so the next tick tries again
    // and pointer mapping still follows the last frame shown.
    if (!frame || !window_->show(frame->premultipliedPixels(), frame->pixelWidth(), frame->pixelHeight())) {
        return;
    }
    const auto size = window_->size();
    // The frame is centred: 300 pixels in a 400 pixel window leave 50 on the left. An odd
    // remainder loses half a pixel to integer division.
    placement_ = {scale, (size.width - frame->pixelWidth()) / 2, (size.height - frame->pixelHeight()) / 2};
    // Read after drawing: the layout pass that drawing runs first is in this frame.
    shownChanges_ = platform::ui::displayChangeCount();
    ++framesPresented_;
}

} // namespace harrowmere::program
