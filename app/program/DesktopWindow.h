#pragma once

#include "platform/core/Result.h"
#include "platform/desktop/DesktopModule.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/rendering/Renderer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Timer;
}

namespace harrowmere::program {

class ProgramSession;

// The program's window on the desktop (the desktop module's): the device's screen at its scale, showing a new
// frame from the renderer whenever the view tree has noted a display change. The mouse is the finger, the
// wheel scrolls, keys type into the first responder, Escape goes back and closing the window ends the run.
// Events are read on the main run loop by a repeating timer, which the idle rule ignores.
class DesktopWindow {
public:
    static constexpr double frameInterval = 1.0 / 60;
    // Points scrolled by one notch of the wheel.
    static constexpr double wheelStep = 40;

    static platform::Result<std::unique_ptr<DesktopWindow>> open(ProgramSession& session);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Frames shown so far.
    int framesPresented() const { return framesPresented_; }

private:
    DesktopWindow(ProgramSession& session, std::unique_ptr<platform::desktop::NativeWindow> window,
                  double scale);

    void tick();
    void handleEvents();
    void presentIfChanged();
    void scroll(platform::graphics::Point at, double notches);
    platform::graphics::Point pointAt(int x, int y) const;

    ProgramSession& session_;
    std::unique_ptr<platform::desktop::NativeWindow> window_;
    double scale_;
    // Frames are drawn into the previous frame's bitmap once it has been shown.
    platform::ui::RenderTarget renderTarget_;
    std::shared_ptr<platform::Timer> timer_;
    // The display changes that the frame on screen shows; nothing before the first frame and
    // after the window was uncovered.
    std::optional<std::uint64_t> shownChanges_;
    bool fingerDown_ = false;
    int framesPresented_ = 0;
};

} // namespace harrowmere::program
