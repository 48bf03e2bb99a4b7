#pragma once

#include "platform/av/DecodedAudio.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::av {

// What a sound belongs to: a sound of its own (a theme's, an action's, a stream) or a movie.
enum class SoundKind { sound, movie };

// One sound that the program's output plays: from `offset` seconds into `audio`, begun at
// `startedAt` on the run loop's clock, until `stoppedAt` or its end.
struct SoundSegment {
    std::uint64_t id = 0;
    SoundKind kind = SoundKind::sound;
    // The address of what plays (a sound's, a movie's).
    std::string source;
    std::shared_ptr<const DecodedAudio> audio;
    double offset = 0;
    double startedAt = 0;
    std::optional<double> stoppedAt;

    // When it ends on the clock, stopped or played out.
    double endsAt() const;
    bool isPlayingAt(double time) const { return time >= startedAt && time < endsAt(); }
};

// What the program's sound output plays, whichever device (or none) hears it: every output
// reports its starts and stops here, on the run loop's clock, so a recording can mix the
// program's own sound and a test or a dump can see what plays and when. Segments that ended are
// kept for a while so that a recording that mixes a little later still finds them. Callable from
// any thread.
class SoundMix {
public:
    static SoundMix& shared();

    // Times are the run loop's.
    std::uint64_t begin(SoundKind kind, std::string source, std::shared_ptr<const DecodedAudio> audio,
                        double offset, double now);
    void end(std::uint64_t id, double now);

    // What plays at `time`, oldest first.
    std::vector<SoundSegment> playingAt(double time) const;
    // Every segment still held that played at some time in [from, to).
    std::vector<SoundSegment> segmentsBetween(double from, double to) const;

    // What played between `from` and `to`, summed, as interleaved floats at `sampleRate` with
    // `channels` (1 or 2), each sound brought to that rate and layout.
    std::vector<float> mix(double from, double to, int sampleRate, int channels) const;

    // Forgets everything (tests).
    void reset();

private:
    SoundMix() = default;
    void forgetEndedBefore(double time);

    mutable std::mutex mutex_;
    std::uint64_t nextId_ = 1;
    std::vector<SoundSegment> segments_;
};

} // namespace platform::av
