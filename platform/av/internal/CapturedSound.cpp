#include "platform/av/internal/CapturedSound.h"

#include <algorithm>
#include <cmath>

namespace platform::av {
namespace {

constexpr auto channels = static_cast<std::size_t>(MovieEncoder::soundChannels);

} // namespace

CapturedSound::CapturedSound(std::unique_ptr<SoundCapture> capture) : capture_(std::move(capture)) {
    layCushion();
}

void CapturedSound::layCushion() {
    waiting_.insert(waiting_.begin(), cushionFrames * channels, 0.0F);
}

void CapturedSound::mixInto(std::vector<float>& mix) {
    for (const float sample : capture_->takeSamples()) {
        // A device's garbage is no reason to spoil the track.
        waiting_.push_back(std::isfinite(sample) ? std::clamp(sample, -1.0F, 1.0F) : 0.0F);
    }
    const std::size_t taken = std::min(mix.size(), waiting_.size());
    for (std::size_t index = 0; index < taken; ++index) {
        mix[index] = std::clamp(mix[index] + waiting_[index], -1.0F, 1.0F);
    }
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(taken));
    if (taken < mix.size()) {
        layCushion();
    } else if (waiting_.size() > mostKeptFrames * channels) {
        waiting_.erase(waiting_.begin(),
                       waiting_.end() - static_cast<std::ptrdiff_t>(cushionFrames * channels));
    }
}

} // namespace platform::av
