/*
 * Decodes a movie's sound whole and plays it from a given second through an audio output. The
 * output is opened by the first playFrom() and kept across stops. zeroAt_ ties the sound to the
 * run loop's clock, and isPlaying() is worked out from it without asking the output.
 */
#include "platform/av/MovieSound.h"

#include "platform/av/AudioStreamPlayer.h"
#include "platform/av/MediaModule.h"
#include "platform/av/internal/AudioOutput.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"

namespace platform::av {

std::unique_ptr<MovieSound> MovieSound::decode(const std::filesystem::path& movie, std::string source) {
    const MediaModule* media = MediaModule::shared();
    if (media == nullptr) {
        return nullptr;
    }
    auto decoded = media->decodeAudioFile(movie, true);
    if (!decoded) {
        // A missing sound track is told from a real failure by the error's text alone.
        if (decoded.error().message() != kNoSoundTrackMessage) {
            consoleLine("The movie " + source + " plays without sound: " + decoded.error().message());
        }
        return nullptr;
    }
    return std::make_unique<MovieSound>(std::make_shared<const DecodedAudio>(std::move(decoded).value()),
                                        std::move(source));
}

MovieSound::MovieSound(std::shared_ptr<const DecodedAudio> audio, std::string source)
    : audio_(std::move(audio)), source_(std::move(source)) {}

MovieSound::~MovieSound() = default;

void MovieSound::playFrom(double seconds) {
    // A failed opening is remembered, so pausing and resuming neither tries again nor repeats the
    // console line.
    if (!output_ && !outputFailed_) {
        auto opened =
            makeAudioOutput(Settings::shared().value(audioOutputSetting), *audio_, SoundKind::movie, source_);
        if (!opened) {
            outputFailed_ = true;
            consoleLine("The movie " + source_ + " plays without sound: " + opened.error().message());
            return;
        }
        output_ = std::move(opened).value();
    }
    if (!output_) {
        return;
    }
    // A sound can be shorter than its pictures: resuming a 5 second sound at second 6 leaves it
    // silent.
    if (seconds >= audio_->duration) {
        stop();
        return;
    }
    // Starting at second 2.5 at run-loop time 20 gives 17.5, so a 5 second sound counts as playing
    // until 22.5.
    zeroAt_ = RunLoop::main().now() - seconds;
    output_->start(audio_, std::max(0.0, seconds));
}

void MovieSound::stop() {
    // zeroAt_ stays set after the sound has played out, so the output is stopped then too.
    if (output_ && zeroAt_) {
        output_->stop();
    }
    zeroAt_.reset();
}

bool MovieSound::isPlaying() const {
    return zeroAt_ && RunLoop::main().now() - *zeroAt_ < audio_->duration;
}

} // namespace platform::av
