#include "platform/av/SoundCapture.h"

#include "platform/av/MovieEncoder.h"
#include "platform/desktop/DesktopModule.h"

namespace platform::av {
namespace {

class DesktopMicrophone final : public SoundCapture {
public:
    explicit DesktopMicrophone(std::unique_ptr<desktop::AudioCapture> capture)
        : capture_(std::move(capture)) {}
    std::vector<float> takeSamples() override { return capture_->takeSamples(); }

private:
    std::unique_ptr<desktop::AudioCapture> capture_;
};

} // namespace

Result<std::unique_ptr<SoundCapture>> SoundCapture::openMicrophone() {
    auto* desktop = desktop::DesktopModule::shared();
    if (desktop == nullptr) {
        return Error{"The audio system could not start."};
    }
    auto capture = TRY(desktop->openAudioCapture(MovieEncoder::soundRate, MovieEncoder::soundChannels));
    return std::unique_ptr<SoundCapture>(std::make_unique<DesktopMicrophone>(std::move(capture)));
}

} // namespace platform::av
