#include "platform/av/internal/AudioOutput.h"

#include "platform/av/SoundMix.h"
#include "platform/av/internal/DeviceAudioOutput.h"
#include "platform/av/internal/SilentAudioOutput.h"
#include "platform/core/RunLoop.h"

#include <optional>

namespace platform::av {

namespace {

// Tells the program's sound mix what the output it wraps plays.
class MixedAudioOutput final : public AudioOutput {
public:
    MixedAudioOutput(std::unique_ptr<AudioOutput> output, SoundKind kind, std::string source)
        : output_(std::move(output)), kind_(kind), source_(std::move(source)) {}
    ~MixedAudioOutput() override { endSegment(); }
    MixedAudioOutput(const MixedAudioOutput&) = delete;
    MixedAudioOutput& operator=(const MixedAudioOutput&) = delete;

    void start(std::shared_ptr<const DecodedAudio> audio, double offset) override {
        endSegment();
        segment_ = SoundMix::shared().begin(kind_, source_, audio, offset, RunLoop::main().now());
        output_->start(std::move(audio), offset);
    }
    void stop() override {
        endSegment();
        output_->stop();
    }

private:
    void endSegment() {
        if (segment_) {
            SoundMix::shared().end(*std::exchange(segment_, std::nullopt), RunLoop::main().now());
        }
    }

    std::unique_ptr<AudioOutput> output_;
    SoundKind kind_;
    std::string source_;
    std::optional<std::uint64_t> segment_;
};

} // namespace

Result<std::unique_ptr<AudioOutput>> makeAudioOutput(std::string_view output, const DecodedAudio& audio,
                                                     SoundKind kind, std::string source) {
    std::unique_ptr<AudioOutput> played;
    if (output == "sdl") {
        played = TRY(DeviceAudioOutput::open(audio));
    } else {
        played = std::make_unique<SilentAudioOutput>();
    }
    return std::unique_ptr<AudioOutput>(
        std::make_unique<MixedAudioOutput>(std::move(played), kind, std::move(source)));
}

} // namespace platform::av
