#pragma once

#include "platform/av/DecodedAudio.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform::av {

class AudioOutput;

// The sound track of a movie, played through the program's audio output (the "audio.output"
// setting) in step with the movie's pictures: its players start it at the picture's time and
// stop it with them, all on the run loop's clock. Main thread only, but for decode().
class MovieSound {
public:
    // The movie file's sound, decoded whole; nullptr when it has none, or, after one console
    // line naming `source`, when its sound cannot be decoded (the pictures still play). Runs on
    // the calling thread: a player's background work.
    static std::unique_ptr<MovieSound> decode(const std::filesystem::path& movie, std::string source);

    MovieSound(std::shared_ptr<const DecodedAudio> audio, std::string source);
    ~MovieSound();
    MovieSound(const MovieSound&) = delete;
    MovieSound& operator=(const MovieSound&) = delete;

    // Plays from `seconds` into the movie, replacing what played; past the end, nothing plays.
    void playFrom(double seconds);
    void stop();
    // Whether it is heard now: started, not stopped and not played out.
    bool isPlaying() const;
    double duration() const { return audio_->duration; }

private:
    std::shared_ptr<const DecodedAudio> audio_;
    std::string source_;
    std::unique_ptr<AudioOutput> output_;
    bool outputFailed_ = false;
    // Run-loop time at which the sound's second 0 was (or would have been) heard, while playing.
    std::optional<double> zeroAt_;
};

} // namespace platform::av
