#include "platform/av/SoundMix.h"

#include "platform/core/ProcessState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::av {

namespace {

// Ended segments are kept this long, for a recording that mixes what played a little late.
constexpr double keptSeconds = 10;

// The sample of `channel` (of the mix's `channels`) at `seconds` into the sound, between its
// two nearest samples; a mono sound feeds every channel and a stereo one is averaged into mono.
float sampleAt(const DecodedAudio& audio, double seconds, int channel, int channels) {
    if (audio.sampleRate <= 0 || audio.channels <= 0 || audio.samples.empty()) {
        return 0;
    }
    const auto frames = audio.samples.size() / static_cast<std::size_t>(audio.channels);
    const double position = seconds * audio.sampleRate;
    if (position < 0 || position >= static_cast<double>(frames)) {
        return 0;
    }
    const auto first = static_cast<std::size_t>(position);
    const auto second = std::min(first + 1, frames - 1);
    const auto fraction = static_cast<float>(position - static_cast<double>(first));
    const auto value = [&](std::size_t frame, int sourceChannel) {
        return audio.samples[frame * static_cast<std::size_t>(audio.channels) +
                             static_cast<std::size_t>(sourceChannel)];
    };
    const auto at = [&](std::size_t frame) {
        if (channels == 1 && audio.channels > 1) {
            float sum = 0;
            for (int c = 0; c < audio.channels; ++c) {
                sum += value(frame, c);
            }
            return sum / static_cast<float>(audio.channels);
        }
        return value(frame, std::min(channel, audio.channels - 1));
    };
    return at(first) + (at(second) - at(first)) * fraction;
}

} // namespace

double SoundSegment::endsAt() const {
    const double playedOut =
        audio ? startedAt + std::max(0.0, audio->duration - offset) : std::numeric_limits<double>::infinity();
    return stoppedAt ? std::min(*stoppedAt, playedOut) : playedOut;
}

SoundMix& SoundMix::shared() {
    return ProcessState::current().member<SoundMix>([] { return new SoundMix; });
}

std::uint64_t SoundMix::begin(SoundKind kind, std::string source, std::shared_ptr<const DecodedAudio> audio,
                              double offset, double now) {
    std::lock_guard lock(mutex_);
    forgetEndedBefore(now - keptSeconds);
    const std::uint64_t id = nextId_++;
    segments_.push_back({id, kind, std::move(source), std::move(audio), offset, now, std::nullopt});
    return id;
}

void SoundMix::end(std::uint64_t id, double now) {
    std::lock_guard lock(mutex_);
    for (auto& segment : segments_) {
        if (segment.id == id && !segment.stoppedAt) {
            segment.stoppedAt = std::max(now, segment.startedAt);
        }
    }
    forgetEndedBefore(now - keptSeconds);
}

std::vector<SoundSegment> SoundMix::playingAt(double time) const {
    std::lock_guard lock(mutex_);
    std::vector<SoundSegment> playing;
    std::ranges::copy_if(segments_, std::back_inserter(playing),
                         [time](const SoundSegment& segment) { return segment.isPlayingAt(time); });
    return playing;
}

std::vector<SoundSegment> SoundMix::segmentsBetween(double from, double to) const {
    std::lock_guard lock(mutex_);
    std::vector<SoundSegment> found;
    std::ranges::copy_if(segments_, std::back_inserter(found), [from, to](const SoundSegment& segment) {
        return segment.startedAt < to && segment.endsAt() > from;
    });
    return found;
}

std::vector<float> SoundMix::mix(double from, double to, int sampleRate, int channels) const {
    const auto frames = static_cast<std::size_t>(std::max(0.0, std::round((to - from) * sampleRate)));
    std::vector<float> mixed(frames * static_cast<std::size_t>(channels), 0.0F);
    for (const auto& segment : segmentsBetween(from, to)) {
        if (!segment.audio) {
            continue;
        }
        const double ends = segment.endsAt();
        for (std::size_t frame = 0; frame < frames; ++frame) {
            const double time = from + static_cast<double>(frame) / sampleRate;
            if (time < segment.startedAt || time >= ends) {
                continue;
            }
            const double seconds = segment.offset + (time - segment.startedAt);
            for (int channel = 0; channel < channels; ++channel) {
                mixed[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(channel)] +=
                    sampleAt(*segment.audio, seconds, channel, channels);
            }
        }
    }
    for (float& sample : mixed) {
        sample = std::clamp(sample, -1.0F, 1.0F);
    }
    return mixed;
}

void SoundMix::reset() {
    std::lock_guard lock(mutex_);
    segments_.clear();
}

void SoundMix::forgetEndedBefore(double time) {
    std::erase_if(segments_, [time](const SoundSegment& segment) { return segment.endsAt() < time; });
}

} // namespace platform::av
