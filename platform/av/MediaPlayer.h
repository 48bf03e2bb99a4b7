#pragma once

#include "platform/av/VideoDisplayLayer.h"
#include "platform/av/VideoFrame.h"
#include "platform/core/LiveObjects.h"
#include "platform/core/Object.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Url.h"
#include "platform/graphics/Image.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::av {

class MovieSound;
class PlayerLayer;
class VideoFileReader;

enum class MediaPlayerStatus { unknown, readyToPlay, failed };

// Plays one movie, a file or an http(s) address (downloaded first), once from the start, each
// picture at its time on the run loop's clock and its sound (MovieSound) in step with them. Playback
// time starts when the movie is ready, so a test sees the picture of second 1 one second after
// the player became ready. A movie that cannot be played ends as failed after one console line
// naming it; the layers keep what they showed. Made with std::make_shared; main thread only.
class MediaPlayer : public platform::Object, public std::enable_shared_from_this<MediaPlayer> {
public:
    explicit MediaPlayer(Url url);
    ~MediaPlayer() override;
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    // Every player showing its movie's pictures now (ready, playing and not at its end), oldest
    // first.
    static std::vector<const MediaPlayer*> playersPlaying();

    const Url& url() const { return url_; }
    MediaPlayerStatus status() const { return status_; }

    // Starts loading the movie the first time; plays as soon as it is ready.
    void play();
    void pause();
    // 1 while playing or waiting to play, else 0.
    double rate() const { return wantsToPlay_ ? 1 : 0; }
    // Seconds of the movie shown so far.
    double currentTime() const;
    bool hasPlayedToEnd() const { return playedToEnd_; }
    // Runs once, on the main run loop, after the last picture has been shown.
    void setPlayedToEndHandler(std::function<void()> handler) { playedToEndHandler_ = std::move(handler); }
    // Runs once, on the main run loop, when the movie turns out not to play.
    void setFailedHandler(std::function<void()> handler) { failedHandler_ = std::move(handler); }

    const std::optional<graphics::Image>& currentPicture() const { return currentPicture_; }
    // Whether the movie's sound is heard now: it has one that decodes and it is playing.
    bool isSoundPlaying() const;

private:
    friend class PlayerLayer;
    void attach(const std::shared_ptr<PlayerLayer>& layer);
    void detach(const PlayerLayer& layer);

    void load();
    void open(const std::filesystem::path& file, bool temporary);
    void opened(std::shared_ptr<VideoFileReader> reader, std::optional<VideoFrame> first,
                std::shared_ptr<MovieSound> sound);
    void fail(const std::string& reason);
    void startClock();
    // Shows the last picture that is due and waits for the next one.
    void showDuePicture();

    Url url_;
    MediaPlayerStatus status_ = MediaPlayerStatus::unknown;
    bool loading_ = false;
    bool wantsToPlay_ = false;
    bool playedToEnd_ = false;
    std::shared_ptr<VideoFileReader> reader_;
    std::shared_ptr<MovieSound> sound_;
    std::optional<VideoFrame> nextFrame_;
    // Run-loop time at which the movie's second 0 was (or would have been) shown.
    double startedAt_ = 0;
    double pausedAt_ = 0;
    double shownTime_ = 0;
    ScheduledTimer timer_;
    std::optional<graphics::Image> currentPicture_;
    std::function<void()> playedToEndHandler_;
    std::function<void()> failedHandler_;
    VideoLayerSet layers_;
    LiveObjects<MediaPlayer> live_{this};
};

} // namespace platform::av
