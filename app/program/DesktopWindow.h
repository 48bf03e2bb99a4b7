#pragma once

#include "platform/core/Result.h"
#include "platform/core/RunLoop.h"
#include "platform/desktop/DesktopModule.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/rendering/Renderer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace harrowmere::program {

class ProgramSession;

// The program's window on the desktop (the desktop module's): the device's screen, opened at the
// largest size with the screen's aspect that fits the display's usable area (never larger than
// the screen's pixels), showing a new frame from the renderer, scaled to fit the window as a
// person resizes it, whenever the view tree has noted a display change. The mouse is the finger
// (mapped back to points), the wheel scrolls, keys type into the first responder, Escape goes
// back and closing the window ends the run. Events are read on the main run loop by a repeating
// timer, which the idle rule ignores.
class DesktopWindow {
public:
    static constexpr double frameInterval = 1.0 / 60;
    // Points scrolled by one notch of the wheel.
    static constexpr double wheelStep = 40;

    static platform::Result<std::unique_ptr<DesktopWindow>> open(ProgramSession& session);
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // The screen's pixels, made smaller with their aspect until they fit the area, if any.
    static platform::desktop::PixelSize openingSize(platform::desktop::PixelSize screenPixels,
                                                    std::optional<platform::desktop::PixelSize> usableArea);

    // Frames shown so far.
    int framesPresented() const { return framesPresented_; }
    platform::desktop::PixelSize size() const { return window_->size(); }

private:
    // Where the frame on screen lies in the window: its pixels per point and its top left.
    struct Placement {
        double scale = 1;
        int left = 0;
        int top = 0;
    };

    DesktopWindow(ProgramSession& session, std::unique_ptr<platform::desktop::NativeWindow> window);

    void tick();
    // A window that turned (a landscape screen) gives the desktop's window the turned size.
    void followTurns();
    void handleEvents();
    void presentIfChanged();
    void scroll(platform::graphics::Point at, double notches);
    // Pixels per point at which the screen fills the window without leaving it.
    double fittingScale() const;
    platform::graphics::Point pointAt(int x, int y) const;

    ProgramSession& session_;
    std::unique_ptr<platform::desktop::NativeWindow> window_;
    Placement placement_;
    // Frames are drawn into the previous frame's bitmap once it has been shown.
    platform::ui::RenderTarget renderTarget_;
    platform::ScheduledTimer timer_;
    // The display changes that the frame on screen shows; nothing before the first frame and
    // after the window was uncovered or resized.
    std::optional<std::uint64_t> shownChanges_;
    // The size in points of the screen shown, to tell when the interface turns.
    platform::graphics::Size shownScreen_;
    bool fingerDown_ = false;
    int framesPresented_ = 0;
};

} // namespace harrowmere::program
