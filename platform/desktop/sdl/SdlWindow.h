/*
 * Implements NativeWindow over a single SDL window; its static calls need no window to exist yet.
 */
#pragma once

#include "platform/desktop/DesktopModule.h"

// Only declared, so that including this header does not bring in SDL's.
struct SDL_Window;

namespace platform::desktop {

class SdlWindow final : public NativeWindow {
public:
    static Result<std::unique_ptr<NativeWindow>> open(const std::string& title, PixelSize size);
    static std::optional<PixelSize> usableDisplayArea();
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    std::optional<DesktopEvent> nextEvent() override;
    PixelSize size() const override;
    PixelSize decorations() const override;
    void resize(PixelSize size) override;
    bool show(std::span<const std::uint32_t> pixels, int width, int height) override;

private:
    // Takes over the window, which the destructor destroys; a copy would destroy it twice.
    explicit SdlWindow(SDL_Window* window) : window_(window) {}
    SDL_Window* window_;
};

} // namespace platform::desktop
