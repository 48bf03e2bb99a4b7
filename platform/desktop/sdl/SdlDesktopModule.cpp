// The desktop module's entry: what the program's DesktopModule::shared() hands out.
#include "platform/desktop/sdl/SdlAudioDevice.h"
#include "platform/desktop/sdl/SdlWindow.h"

namespace platform::desktop {
namespace {

class SdlDesktopModule final : public DesktopModule {
public:
    Result<std::unique_ptr<NativeWindow>> openWindow(const std::string& title, PixelSize size) override {
        return SdlWindow::open(title, size);
    }
    std::optional<PixelSize> usableDisplayArea() override { return SdlWindow::usableDisplayArea(); }
    Result<std::unique_ptr<AudioDevice>> openAudioDevice(int sampleRate, int channels) override {
        return SdlAudioDevice::open(sampleRate, channels);
    }
};

} // namespace
} // namespace platform::desktop

extern "C" __attribute__((visibility("default"))) void* harrowmere_desktop_module() {
    static platform::desktop::SdlDesktopModule module;
    return static_cast<platform::desktop::DesktopModule*>(&module);
}
