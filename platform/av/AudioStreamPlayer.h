#pragma once

#include "platform/core/LiveObjects.h"
#include "platform/core/Object.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/core/Url.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::av {

class AudioOutput;
struct DecodedAudio;

// "sdl" or "silent"; see AudioStreamPlayerOptions.
inline constexpr Setting audioOutputSetting{"audio.output", "silent"};

enum class AudioPlayerState { ready, buffering, playing, paused, stopped, error, disposed };

enum class AudioPlayerErrorCode {
    // The file could not be read or downloaded.
    dataSource,
    // The data is no audio the decoder understands.
    streamParse,
    // The audio device could not be opened, or the program has no sound system (its media
    // module is missing).
    audioSystem,
};

// Why an item that was playing ended. Stopping and disposing report no finish: the owner
// asked for it.
enum class AudioPlayerStopReason { endOfFile, replaced };

class AudioStreamPlayer;

// Every call arrives on the main run loop. All of them have empty defaults, so a delegate
// answers only what it needs.
class AudioStreamPlayerDelegate {
public:
    virtual ~AudioStreamPlayerDelegate() = default;
    virtual void didStartPlaying(AudioStreamPlayer&, const Url& /*item*/) {}
    virtual void didFinishBuffering(AudioStreamPlayer&, const Url& /*item*/) {}
    virtual void stateChanged(AudioStreamPlayer&, AudioPlayerState /*state*/, AudioPlayerState /*previous*/) {
    }
    virtual void unexpectedError(AudioStreamPlayer&, AudioPlayerErrorCode) {}
    virtual void didCancelQueuedItems(AudioStreamPlayer&, const std::vector<Url>& /*items*/) {}
    // Progress and duration in seconds.
    virtual void didFinishPlaying(AudioStreamPlayer&, const Url& /*item*/, AudioPlayerStopReason,
                                  double /*progress*/, double /*duration*/) {}
};

// The "audio.output" setting: "sdl" plays through the desktop's audio device, "silent" (the
// default, and every test) plays nowhere while the playback time still advances on the run
// loop's clock.
struct AudioStreamPlayerOptions {
    std::string output;

    static AudioStreamPlayerOptions fromSettings();
};

// Plays one item at a time from a file or an http(s) URL. Remote items are downloaded to a
// temporary file first; decoding runs on the background queue, so duration and errors are
// those of the real data. Playing the item that was decoded last again reuses its samples. Playback time is
// the run loop's clock, so finishing and replaying follow ManualClock::advance() in tests. Main thread only.
class AudioStreamPlayer : public Object, public std::enable_shared_from_this<AudioStreamPlayer> {
public:
    AudioStreamPlayer();
    explicit AudioStreamPlayer(AudioStreamPlayerOptions options);
    ~AudioStreamPlayer() override;
    AudioStreamPlayer(const AudioStreamPlayer&) = delete;
    AudioStreamPlayer& operator=(const AudioStreamPlayer&) = delete;

    std::weak_ptr<AudioStreamPlayerDelegate> delegate;

    // Replaces whatever played: a replaced item that was playing finishes with reason
    // `replaced`, one still loading is reported as a cancelled queued item.
    void play(const Url& url);
    // Within the item's duration; before the item has loaded, playback starts there.
    void seekToTime(double seconds);
    void pause();
    void resume();
    // An item still loading is reported as a cancelled queued item.
    void stop();
    // Releases the audio device and the decoded samples; the player plays nothing afterwards.
    void dispose();

    // Every player in the playing state now, oldest first.
    static std::vector<const AudioStreamPlayer*> playersPlaying();

    AudioPlayerState state() const { return state_; }
    std::optional<Url> currentItem() const { return item_; }
    double progress() const;
    // 0 until the item has loaded.
    double duration() const;
    // The player's level, 0 (silent) to 1 (the default); other values are brought within.
    double volume() const { return volume_; }
    void setVolume(double volume);

private:
    void load(const Url& url, std::uint64_t generation);
    void decode(const Url& item, const std::string& file, std::uint64_t generation);
    void replay(std::shared_ptr<const DecodedAudio> audio, std::uint64_t generation);
    void loaded(std::uint64_t generation, std::shared_ptr<const DecodedAudio> audio);
    void failed(std::uint64_t generation, AudioPlayerErrorCode code);
    void startClock();
    void stopClock();
    void reachedEnd();
    void finishItem(AudioPlayerStopReason reason);
    void setState(AudioPlayerState state);
    bool isLoading() const;

    AudioStreamPlayerOptions options_;
    AudioPlayerState state_ = AudioPlayerState::ready;
    std::optional<Url> item_;
    // Bumped whenever the item changes, so that a late decode of a replaced item is dropped.
    std::uint64_t generation_ = 0;
    std::shared_ptr<const DecodedAudio> audio_;
    // The item `audio_` was decoded from.
    std::optional<Url> decodedItem_;
    std::unique_ptr<AudioOutput> output_;
    // Position in seconds at the last start, seek or pause, and the clock time of that start.
    double position_ = 0;
    std::optional<double> startedAt_;
    bool pausedBeforeLoad_ = false;
    double volume_ = 1;
    ScheduledTimer endTimer_;
    LiveObjects<AudioStreamPlayer> live_{this};
};

} // namespace platform::av
