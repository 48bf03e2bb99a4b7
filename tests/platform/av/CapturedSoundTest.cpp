#include "platform/av/internal/CapturedSound.h"

#include <cmath>
#include <deque>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <vector>

namespace {

using platform::av::CapturedSound;
using platform::av::MovieEncoder;
using platform::av::SoundCapture;

constexpr auto channels = static_cast<std::size_t>(MovieEncoder::soundChannels);
// A stretch of the track as a recording at ten frames a second mixes it.
constexpr std::size_t stretchFrames = MovieEncoder::soundRate / 10;
// Each frame's value names its place in what the device heard, so that order and gaps show.
constexpr float step = 1e-6F;

// Hands over, take by take, the frame counts it is given, of frames numbered on from the last.
class ScriptedCapture final : public SoundCapture {
public:
    explicit ScriptedCapture(std::deque<std::size_t> frameCounts) : frameCounts_(std::move(frameCounts)) {}
    std::vector<float> takeSamples() override {
        std::vector<float> samples;
        if (frameCounts_.empty()) {
            return samples;
        }
        for (std::size_t frame = 0; frame < frameCounts_.front(); ++frame, ++next_) {
            samples.insert(samples.end(), channels, static_cast<float>(next_) * step);
        }
        frameCounts_.pop_front();
        return samples;
    }

private:
    std::deque<std::size_t> frameCounts_;
    std::size_t next_ = 1;
};

// The frames of each stretch, one value per frame, as the device's numbers (0 for silence).
std::vector<std::size_t> mixStretches(CapturedSound& captured, std::size_t stretches) {
    std::vector<std::size_t> heard;
    for (std::size_t index = 0; index < stretches; ++index) {
        std::vector<float> mix(stretchFrames * channels, 0.0F);
        captured.mixInto(mix);
        for (std::size_t frame = 0; frame < stretchFrames; ++frame) {
            EXPECT_EQ(mix[frame * channels], mix[frame * channels + 1]) << "both channels alike";
            heard.push_back(static_cast<std::size_t>(std::lround(mix[frame * channels] / step)));
        }
    }
    return heard;
}

// A device that keeps pace, evenly or in bursts of its period, is heard whole and in order one
// cushion late: no gap, no repeat.
TEST(CapturedSoundTest, ADeviceThatKeepsPaceIsHeardWholeOneCushionLate) {
    struct Case {
        const char* name;
        std::deque<std::size_t> takes;
    };
    // Bursts of 1024 frames: four in one stretch, five in the next, on average the stretch.
    std::deque<std::size_t> bursts;
    std::size_t delivered = 0;
    for (std::size_t stretch = 1; stretch <= 12; ++stretch) {
        const std::size_t due = stretch * stretchFrames / 1024 * 1024;
        bursts.push_back(due - delivered);
        delivered = due;
    }
    for (const Case& item :
         {Case{"even", std::deque<std::size_t>(12, stretchFrames)}, Case{"bursts", bursts}}) {
        SCOPED_TRACE(item.name);
        CapturedSound captured(std::make_unique<ScriptedCapture>(item.takes));
        const auto heard = mixStretches(captured, 12);
        for (std::size_t frame = 0; frame < heard.size(); ++frame) {
            const std::size_t expected =
                frame < CapturedSound::cushionFrames ? 0 : frame - CapturedSound::cushionFrames + 1;
            ASSERT_EQ(heard[frame], expected) << "frame " << frame;
        }
    }
}

// A device that falls silent leaves silence and is heard again when it comes back; one that runs
// ahead of the clock never lags by more than the most kept.
TEST(CapturedSoundTest, ADeviceThatStopsOrRunsAheadKeepsTheDelaySmall) {
    std::deque<std::size_t> stalling(3, stretchFrames);
    stalling.insert(stalling.end(), 3, 0);
    stalling.insert(stalling.end(), 3, stretchFrames);
    CapturedSound stalled(std::make_unique<ScriptedCapture>(stalling));
    const auto heard = mixStretches(stalled, 9);
    EXPECT_EQ(heard[4 * stretchFrames + stretchFrames / 2], 0U) << "silence while the device gives nothing";
    EXPECT_NE(heard.back(), 0U) << "heard again once it gives";

    CapturedSound hurried(std::make_unique<ScriptedCapture>(std::deque<std::size_t>(40, 2 * stretchFrames)));
    const auto ahead = mixStretches(hurried, 40);
    const std::size_t given = 40 * 2 * stretchFrames;
    EXPECT_GE(ahead.back() + CapturedSound::mostKeptFrames, given);
}

TEST(CapturedSoundTest, TheCaptureAddsToWhatIsMixedWithinRange) {
    class Garbage final : public SoundCapture {
    public:
        std::vector<float> takeSamples() override {
            std::vector<float> samples(2 * stretchFrames * channels, 0.5F);
            samples[0] = std::numeric_limits<float>::quiet_NaN();
            samples[1] = std::numeric_limits<float>::infinity();
            samples[2] = -7;
            return samples;
        }
    };
    CapturedSound captured(std::make_unique<Garbage>());
    std::vector<float> mix(stretchFrames * channels, 0.25F);
    captured.mixInto(mix);
    const std::size_t first = CapturedSound::cushionFrames * channels;
    EXPECT_FLOAT_EQ(mix[first - 1], 0.25F) << "the cushion is silence";
    EXPECT_FLOAT_EQ(mix[first], 0.25F) << "what is no sample is silence";
    EXPECT_FLOAT_EQ(mix[first + 1], 0.25F);
    EXPECT_FLOAT_EQ(mix[first + 2], -0.75F) << "-7 is held at full scale";
    EXPECT_FLOAT_EQ(mix[first + 3], 0.75F);
    mix.assign(mix.size(), 0.75F);
    captured.mixInto(mix);
    EXPECT_FLOAT_EQ(mix.back(), 1.0F) << "0.75 and 0.5, held at full scale";
}

} // namespace
