#include "platform/av/AudioStreamPlayer.h"

#include "platform/av/DecodedAudio.h"
#include "platform/av/MediaModule.h"
#include "platform/av/RemoteMedia.h"
#include "platform/av/internal/AudioOutput.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/net/HttpClient.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <system_error>
#include <utility>

namespace platform::av {
AudioStreamPlayerOptions AudioStreamPlayerOptions::fromSettings() {
    return {Settings::shared().value(audioOutputSetting)};
}

AudioStreamPlayer::AudioStreamPlayer() : AudioStreamPlayer(AudioStreamPlayerOptions::fromSettings()) {}

AudioStreamPlayer::AudioStreamPlayer(AudioStreamPlayerOptions options) : options_(std::move(options)) {}

// Out of line: the output is an incomplete type in the header.
AudioStreamPlayer::~AudioStreamPlayer() = default;

void AudioStreamPlayer::play(const Url& url) {
    if (state_ == AudioPlayerState::disposed) {
        return;
    }
    if (item_) {
        stopClock();
        if (output_) {
            output_->stop();
        }
        finishItem(AudioPlayerStopReason::replaced);
    }
    ++generation_;
    // The item this player has decoded plays again from its samples: a looping remote sound
    // is downloaded once, not at every loop.
    auto decoded = decodedItem_ == url ? std::exchange(audio_, nullptr) : nullptr;
    item_ = url;
    audio_.reset();
    output_.reset();
    position_ = 0;
    pausedBeforeLoad_ = false;
    setState(AudioPlayerState::buffering);
    if (decoded) {
        replay(std::move(decoded), generation_);
    } else {
        load(url, generation_);
    }
}

void AudioStreamPlayer::replay(std::shared_ptr<const DecodedAudio> audio, std::uint64_t generation) {
    // Posted, as a load would answer, so that a delegate restarting the item from its finish
    // report hears the new start after that report.
    RunLoop::main().post([weakSelf = weak_from_this(), audio = std::move(audio), generation] {
        if (const auto self = weakSelf.lock()) {
            self->loaded(generation, audio);
        }
    });
}

void AudioStreamPlayer::load(const Url& url, std::uint64_t generation) {
    const auto path = url.filePath();
    std::error_code ignored;
    if (path && std::filesystem::is_regular_file(*path, ignored)) {
        decode(url, path->string(), generation);
        return;
    }
    const std::weak_ptr<AudioStreamPlayer> weakSelf = weak_from_this();
    if (path || !isRemoteMedia(url)) {
        RunLoop::main().post([weakSelf, generation] {
            if (const auto self = weakSelf.lock()) {
                self->failed(generation, AudioPlayerErrorCode::dataSource);
            }
        });
        return;
    }
    auto request = net::HttpRequest::get(url);
    request.validateStatus = true;
    net::HttpClient::shared().download(
        std::move(request), {temporaryMediaDownloadPath("audio-stream"), true, true},
        [weakSelf, url, generation](net::HttpResult<std::filesystem::path> result) {
            const auto self = weakSelf.lock();
            if (!self || generation != self->generation_) {
                if (result) {
                    std::error_code ignored;
                    std::filesystem::remove(result.value(), ignored);
                }
                return;
            }
            if (!result.ok()) {
                self->failed(generation, AudioPlayerErrorCode::dataSource);
                return;
            }
            self->decode(url, result.value().string(), generation);
        });
}

void AudioStreamPlayer::decode(const Url& item, const std::string& file, std::uint64_t generation) {
    const std::weak_ptr<AudioStreamPlayer> weakSelf = weak_from_this();
    const bool temporary = isRemoteMedia(item);
    BackgroundQueue::global().async([weakSelf, file, generation, temporary] {
        // Loaded here rather than on the main thread: the codec libraries take a while.
        const MediaModule* media = MediaModule::shared();
        std::shared_ptr<const DecodedAudio> audio;
        if (media != nullptr) {
            // Samples whatever the output: a screen recording mixes the program's own sound.
            if (auto decoded = media->decodeAudioFile(file, true)) {
                audio = std::make_shared<const DecodedAudio>(std::move(decoded).value());
            }
        }
        if (temporary) {
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
        }
        // Without the module nothing can be played: the sound system is missing, not the data.
        const auto code =
            media != nullptr ? AudioPlayerErrorCode::streamParse : AudioPlayerErrorCode::audioSystem;
        RunLoop::main().post([weakSelf, generation, audio, code] {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            if (audio) {
                self->loaded(generation, audio);
            } else {
                self->failed(generation, code);
            }
        });
    });
}

void AudioStreamPlayer::loaded(std::uint64_t generation, std::shared_ptr<const DecodedAudio> audio) {
    if (generation != generation_ || state_ == AudioPlayerState::disposed) {
        return;
    }
    auto output = makeAudioOutput(options_.output, *audio, SoundKind::sound, item_->absoluteString());
    if (!output) {
        failed(generation, AudioPlayerErrorCode::audioSystem);
        return;
    }
    audio_ = std::move(audio);
    decodedItem_ = item_;
    output_ = std::move(output).value();
    position_ = std::min(position_, audio_->duration);
    const Url item = *item_;
    if (const auto listener = delegate.lock()) {
        listener->didFinishBuffering(*this, item);
    }
    if (generation != generation_ || pausedBeforeLoad_) {
        return;
    }
    startClock();
    setState(AudioPlayerState::playing);
    if (const auto listener = delegate.lock(); listener && generation == generation_) {
        listener->didStartPlaying(*this, item);
    }
}

void AudioStreamPlayer::failed(std::uint64_t generation, AudioPlayerErrorCode code) {
    if (generation != generation_ || state_ == AudioPlayerState::disposed) {
        return;
    }
    setState(AudioPlayerState::error);
    if (const auto listener = delegate.lock()) {
        listener->unexpectedError(*this, code);
    }
}

void AudioStreamPlayer::seekToTime(double seconds) {
    if (!item_ || state_ == AudioPlayerState::error || state_ == AudioPlayerState::disposed) {
        return;
    }
    const double limit = audio_ ? audio_->duration : seconds;
    const bool running = startedAt_.has_value();
    stopClock();
    position_ = std::clamp(seconds, 0.0, std::max(limit, 0.0));
    if (running) {
        startClock();
    }
}

void AudioStreamPlayer::pause() {
    if (state_ == AudioPlayerState::buffering) {
        pausedBeforeLoad_ = true;
        setState(AudioPlayerState::paused);
    } else if (state_ == AudioPlayerState::playing) {
        stopClock();
        output_->stop();
        setState(AudioPlayerState::paused);
    }
}

void AudioStreamPlayer::resume() {
    if (state_ != AudioPlayerState::paused) {
        return;
    }
    pausedBeforeLoad_ = false;
    if (!audio_) {
        setState(AudioPlayerState::buffering);
        return;
    }
    startClock();
    setState(AudioPlayerState::playing);
}

void AudioStreamPlayer::stop() {
    if (!item_ || state_ == AudioPlayerState::disposed) {
        return;
    }
    stopClock();
    if (output_) {
        output_->stop();
    }
    const Url item = *item_;
    const bool wasLoading = isLoading();
    ++generation_;
    item_.reset();
    position_ = 0;
    setState(AudioPlayerState::stopped);
    if (const auto listener = delegate.lock(); listener && wasLoading) {
        listener->didCancelQueuedItems(*this, {item});
    }
}

void AudioStreamPlayer::dispose() {
    stop();
    output_.reset();
    audio_.reset();
    decodedItem_.reset();
    setState(AudioPlayerState::disposed);
}

std::vector<const AudioStreamPlayer*> AudioStreamPlayer::playersPlaying() {
    std::vector<const AudioStreamPlayer*> playing;
    std::ranges::copy_if(
        LiveObjects<AudioStreamPlayer>::all(), std::back_inserter(playing),
        [](const AudioStreamPlayer* player) { return player->state_ == AudioPlayerState::playing; });
    return playing;
}

double AudioStreamPlayer::progress() const {
    if (!startedAt_ || !audio_) {
        return position_;
    }
    return std::min(position_ + (RunLoop::main().now() - *startedAt_), audio_->duration);
}

double AudioStreamPlayer::duration() const {
    return audio_ ? audio_->duration : 0;
}

void AudioStreamPlayer::startClock() {
    startedAt_ = RunLoop::main().now();
    output_->start(audio_, position_);
    const std::weak_ptr<AudioStreamPlayer> weakSelf = weak_from_this();
    const std::uint64_t generation = generation_;
    endTimer_ =
        RunLoop::main().schedulePacingTimer(audio_->duration - position_, [weakSelf, generation](Timer&) {
            // Held for the whole report: the delegate may drop its last reference to this player.
            if (const auto self = weakSelf.lock(); self && self->generation_ == generation) {
                self->reachedEnd();
            }
        });
}

void AudioStreamPlayer::stopClock() {
    if (startedAt_) {
        position_ = progress();
        startedAt_.reset();
    }
    endTimer_.reset();
}

void AudioStreamPlayer::reachedEnd() {
    endTimer_.reset();
    startedAt_.reset();
    position_ = audio_->duration;
    output_->stop();
    setState(AudioPlayerState::stopped);
    finishItem(AudioPlayerStopReason::endOfFile);
}

void AudioStreamPlayer::finishItem(AudioPlayerStopReason reason) {
    const Url item = *item_;
    const double played = position_;
    const double length = duration();
    const bool wasLoading = isLoading();
    item_.reset();
    const auto listener = delegate.lock();
    // An item that failed has already been reported.
    if (!listener || state_ == AudioPlayerState::error) {
        return;
    }
    if (wasLoading) {
        listener->didCancelQueuedItems(*this, {item});
    } else {
        listener->didFinishPlaying(*this, item, reason, played, length);
    }
}

void AudioStreamPlayer::setState(AudioPlayerState state) {
    if (state == state_) {
        return;
    }
    const AudioPlayerState previous = state_;
    state_ = state;
    if (const auto listener = delegate.lock()) {
        listener->stateChanged(*this, state, previous);
    }
}

bool AudioStreamPlayer::isLoading() const {
    return item_ && !audio_ && state_ != AudioPlayerState::error && state_ != AudioPlayerState::disposed;
}

void AudioStreamPlayer::setVolume(double volume) {
    volume_ = std::isnan(volume) ? 0 : std::clamp(volume, 0.0, 1.0);
}

} // namespace platform::av
