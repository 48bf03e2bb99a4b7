// The desktop module's entry: what the program's DesktopModule::shared() hands out.
#include "platform/desktop/sdl/SdlAudioCapture.h"
#include "platform/desktop/sdl/SdlAudioDevice.h"
#include "platform/desktop/sdl/SdlWindow.h"
#include "platform/desktop/sdl/X11Clipboard.h"

#include <SDL.h>
#include <cstdlib>

namespace platform::desktop {
namespace {

// A desktop without an X display (Wayland): SDL's clipboard, which takes text only.
class SdlTextClipboard final : public DesktopClipboard {
public:
    // SDL's clipboard needs the video subsystem, which is left running afterwards. The text ends
    // at its first zero byte, as SDL takes a C string.
    Result<bool> offer(std::string text, std::vector<std::uint8_t> png) override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return Error{SDL_GetError()};
        }
        if (SDL_SetClipboardText(text.c_str()) != 0) {
            return Error{SDL_GetError()};
        }
        // True when no picture was offered, false when one was and had to be left out.
        return png.empty();
    }
};

class SdlDesktopModule final : public DesktopModule {
public:
    Result<std::unique_ptr<NativeWindow>> openWindow(const std::string& title, PixelSize size) override {
        return SdlWindow::open(title, size);
    }
    std::optional<PixelSize> usableDisplayArea() override { return SdlWindow::usableDisplayArea(); }
    Result<std::unique_ptr<AudioDevice>> openAudioDevice(int sampleRate, int channels) override {
        return SdlAudioDevice::open(sampleRate, channels);
    }
    Result<std::unique_ptr<AudioCapture>> openAudioCapture(int sampleRate, int channels) override {
        return SdlAudioCapture::open(sampleRate, channels);
    }
    Result<DesktopClipboard*> clipboard() override {
        // A failed X11Clipboard::open() leaves this empty, so the next request tries again.
        if (!clipboard_) {
            const char* display = std::getenv("DISPLAY");
            // An empty DISPLAY counts as none.
            if (display != nullptr && *display != '\0') {
                clipboard_ = TRY(X11Clipboard::open());
            } else {
                clipboard_ = std::make_unique<SdlTextClipboard>();
            }
        }
        return clipboard_.get();
    }

private:
    std::unique_ptr<DesktopClipboard> clipboard_;
};

} // namespace
} // namespace platform::desktop

// Found by its unmangled name when the program loads the module; the one instance lives until the
// process ends, so callers must not delete it.
extern "C" __attribute__((visibility("default"))) void* harrowmere_desktop_module() {
    static platform::desktop::SdlDesktopModule module;
    // The loading side turns the void pointer back into a DesktopModule*, which is valid only if
    // it was made from exactly that type.
    return static_cast<platform::desktop::DesktopModule*>(&module);
}
