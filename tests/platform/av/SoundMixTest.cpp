#include "platform/av/SoundMix.h"

#include "tests/support/FreshHomeTest.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using platform::av::DecodedAudio;
using platform::av::SoundKind;
using platform::av::SoundMix;

// A steady level for `seconds`: every sample of every channel is `level`.
std::shared_ptr<const DecodedAudio> steady(float level, double seconds, int rate, int channels) {
    auto audio = std::make_shared<DecodedAudio>();
    audio->duration = seconds;
    audio->sampleRate = rate;
    audio->channels = channels;
    audio->samples.assign(static_cast<std::size_t>(seconds * rate) * static_cast<std::size_t>(channels),
                          level);
    return audio;
}

using SoundMixTest = testsupport::FreshHomeTest;

TEST_F(SoundMixTest, TheMixSumsWhatPlayedWhenItPlayedAtTheMixesRateAndLayout) {
    auto& mix = SoundMix::shared();
    // A stereo sound from 0 to 1 s at 4 kHz, and a mono one at 2 kHz begun 0.5 s in, from its
    // second 0.25, stopped at 0.75 s.
    mix.begin(SoundKind::sound, "a", steady(0.25F, 1, 4000, 2), 0, 0);
    const auto second = mix.begin(SoundKind::movie, "b", steady(0.5F, 1, 2000, 1), 0.25, 0.5);
    mix.end(second, 0.75);

    const auto mixed = mix.mix(0, 1.5, 1000, 2);
    ASSERT_EQ(mixed.size(), 3000U);
    const auto at = [&](double seconds, int channel) {
        return mixed[static_cast<std::size_t>(seconds * 1000) * 2 + channel];
    };
    EXPECT_FLOAT_EQ(at(0.25, 0), 0.25F);
    EXPECT_FLOAT_EQ(at(0.6, 1), 0.75F) << "both, the mono sound on each channel";
    EXPECT_FLOAT_EQ(at(0.8, 0), 0.25F) << "stopped";
    EXPECT_FLOAT_EQ(at(1.2, 1), 0) << "played out";

    const auto playing = mix.playingAt(0.6);
    ASSERT_EQ(playing.size(), 2U);
    EXPECT_EQ(playing[1].source, "b");
    EXPECT_EQ(playing[1].kind, SoundKind::movie);
    EXPECT_TRUE(mix.playingAt(1.2).empty());
    EXPECT_EQ(mix.mix(0.5, 0.6, 1000, 1).size(), 100U);
}

TEST_F(SoundMixTest, LoudSoundsTogetherAreClippedAndLongEndedOnesForgotten) {
    auto& mix = SoundMix::shared();
    mix.begin(SoundKind::sound, "a", steady(0.75F, 1, 1000, 1), 0, 0);
    mix.begin(SoundKind::sound, "b", steady(0.75F, 1, 1000, 1), 0, 0);
    EXPECT_FLOAT_EQ(mix.mix(0, 0.5, 1000, 1)[100], 1.0F);

    mix.begin(SoundKind::sound, "later", steady(0.1F, 1, 1000, 1), 0, 60);
    EXPECT_TRUE(mix.segmentsBetween(0, 1).empty()) << "a minute on, what ended long ago is gone";
}

} // namespace
