/*
 * Plays a movie by comparing picture times with the run loop's clock. The first play() leads
 * through load(), a download if the address is remote, and open(), which decodes the first picture
 * and the sound on a background queue and posts the result back to opened() or fail(). From then
 * on showDuePicture() shows what is due and sets a timer for the next picture, until none is left.
 * Work that outlives a call holds the player weakly, so dropping the player ends playback. State
 * changes happen on the main run loop; the background task only fills its own locals.
 */
#include "platform/av/MediaPlayer.h"

#include "platform/av/MediaModule.h"
#include "platform/av/MovieSound.h"
#include "platform/av/PlayerLayer.h"
#include "platform/av/RemoteMedia.h"
#include "platform/av/VideoFileReader.h"
#include "platform/av/VideoFrameImage.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "platform/net/HttpClient.h"

#include <algorithm>
#include <iterator>
#include <system_error>

namespace platform::av {
namespace {

// Pictures due within this much of now are shown now rather than after one more timer.
constexpr double kTimeTolerance = 1e-6;

void removeFile(const std::filesystem::path& file) {
    // The error_code form does not throw when the file cannot be removed.
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

} // namespace

MediaPlayer::MediaPlayer(Url url) : url_(std::move(url)) {}

// Out of line: the sound is an incomplete type in the header.
MediaPlayer::~MediaPlayer() = default;

bool MediaPlayer::isSoundPlaying() const {
    return sound_ && sound_->isPlaying();
}

std::vector<const MediaPlayer*> MediaPlayer::playersPlaying() {
    std::vector<const MediaPlayer*> playing;
    std::ranges::copy_if(LiveObjects<MediaPlayer>::all(), std::back_inserter(playing),
                         [](const MediaPlayer* player) {
                             // Reaching the end clears wantsToPlay_, so a finished player drops
                             // out without a test of its own.
                             return player->wantsToPlay_ && player->status_ == MediaPlayerStatus::readyToPlay;
                         });
    return playing;
}

void MediaPlayer::play() {
    if (wantsToPlay_ || status_ == MediaPlayerStatus::failed || playedToEnd_) {
        return;
    }
    wantsToPlay_ = true;
    if (status_ == MediaPlayerStatus::readyToPlay) {
        // The clock comes first, since showDuePicture() measures from startedAt_.
        startClock();
        showDuePicture();
    } else {
        load();
    }
}

void MediaPlayer::pause() {
    // After the last picture wantsToPlay_ is already false, so a pause then leaves the rest of the
    // sound playing.
    if (!wantsToPlay_) {
        return;
    }
    wantsToPlay_ = false;
    // Before the movie is ready the clock has not started, and pausedAt_ stays 0.
    if (status_ == MediaPlayerStatus::readyToPlay) {
        pausedAt_ = RunLoop::main().now() - startedAt_;
    }
    timer_.reset();
    if (sound_) {
        sound_->stop();
    }
}

double MediaPlayer::currentTime() const {
    if (status_ != MediaPlayerStatus::readyToPlay) {
        return 0;
    }
    // At the end the time is that of the last picture; pausedAt_ would still hold the latest
    // pause, or 0.
    if (!wantsToPlay_ || playedToEnd_) {
        return playedToEnd_ ? shownTime_ : pausedAt_;
    }
    return RunLoop::main().now() - startedAt_;
}

void MediaPlayer::attach(const std::shared_ptr<PlayerLayer>& layer) {
    layers_.add(layer);
    // A paused or finished player may have no further picture to send, so a late layer gets the
    // current one at once.
    if (currentPicture_) {
        layer->showPicture(*currentPicture_);
    }
}

void MediaPlayer::detach(const PlayerLayer& layer) {
    layers_.remove(layer);
}

void MediaPlayer::load() {
    // loading_ stays set, so play, pause and play again during a download do not start a second
    // one.
    if (loading_) {
        return;
    }
    loading_ = true;
    if (const auto file = url_.filePath()) {
        open(*file, false);
        return;
    }
    if (!isRemoteMedia(url_)) {
        fail("It is neither a file nor an http(s) address.");
        return;
    }
    auto request = net::HttpRequest::get(url_);
    request.validateStatus = true;
    const std::weak_ptr<MediaPlayer> weakSelf = weak_from_this();
    net::HttpClient::shared().download(std::move(request), {temporaryMediaDownloadPath("movie"), true, true},
                                       [weakSelf](net::HttpResult<std::filesystem::path> result) {
                                           const auto self = weakSelf.lock();
                                           if (!result.ok()) {
                                               if (self) {
                                                   self->fail("The download failed.");
                                               }
                                               return;
                                           }
                                           if (self) {
                                               self->open(result.value(), true);
                                           } else {
                                               // With the player gone nobody else will open or
                                               // remove the download.
                                               removeFile(result.value());
                                           }
                                       });
}

void MediaPlayer::open(const std::filesystem::path& file, bool temporary) {
    const std::weak_ptr<MediaPlayer> weakSelf = weak_from_this();
    // The address is copied into the task, because the player that owns it may go while the task
    // runs.
    BackgroundQueue::global().async([weakSelf, file, temporary, source = url_.absoluteString()] {
        // Opened here: loading the codec module and reading the first picture take a while.
        const MediaModule* media = MediaModule::shared();
        std::shared_ptr<VideoFileReader> reader;
        std::optional<VideoFrame> first;
        std::shared_ptr<MovieSound> sound;
        std::string failure;
        if (media == nullptr) {
            failure = "The media module is missing.";
        } else if (auto opened = media->openVideoFile(file)) {
            reader = std::move(opened).value();
            // Decoding one picture here also proves that the track is usable before the player is
            // called ready.
            first = reader->nextFrame();
            if (!first) {
                reader.reset();
                failure = "It has no picture that can be decoded.";
            } else {
                sound = MovieSound::decode(file, source);
            }
        } else {
            failure = opened.error().message();
        }
        // This has to follow MovieSound::decode(), which opens the file by its name. It runs after
        // a failed opening too, so the download does not stay behind.
        if (temporary) {
            // The reader holds the file open; its name is no longer needed.
            removeFile(file);
        }
        // Everything moves into the task: a copy left on this thread would keep the sound
        // playing after its player went, until the thread got round to dropping it.
        RunLoop::main().post([weakSelf, reader = std::move(reader), first = std::move(first),
                              sound = std::move(sound), failure = std::move(failure)] {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            if (reader) {
                self->opened(reader, first, sound);
            } else {
                self->fail(failure);
            }
        });
    });
}

void MediaPlayer::opened(std::shared_ptr<VideoFileReader> reader, std::optional<VideoFrame> first,
                         std::shared_ptr<MovieSound> sound) {
    reader_ = std::move(reader);
    sound_ = std::move(sound);
    nextFrame_ = std::move(first);
    status_ = MediaPlayerStatus::readyToPlay;
    // After a pause during loading the movie is ready but shows nothing yet; the next play()
    // starts it from second 0.
    if (wantsToPlay_) {
        startClock();
        showDuePicture();
    }
}

void MediaPlayer::fail(const std::string& reason) {
    status_ = MediaPlayerStatus::failed;
    wantsToPlay_ = false;
    timer_.reset();
    consoleLine("Cannot play the movie " + url_.absoluteString() + ": " + reason);
    // Posted rather than called, because load() can fail while play() is still running; the
    // handler then runs after play() has returned.
    if (auto handler = std::move(failedHandler_)) {
        RunLoop::main().post(std::move(handler));
    }
}

void MediaPlayer::startClock() {
    // Moves second 0 so that the pause does not count. Paused at 2.5 seconds and resumed at
    // run-loop time 20, the movie gets startedAt_ 17.5, and the sound starts from the same 2.5.
    startedAt_ = RunLoop::main().now() - pausedAt_;
    if (sound_) {
        sound_->playFrom(pausedAt_);
    }
}

void MediaPlayer::showDuePicture() {
    const double elapsed = RunLoop::main().now() - startedAt_;
    std::optional<VideoFrame> due;
    // Late pictures are decoded but passed over, and just the last one due becomes an image. With
    // pictures at 0, 0.04, 0.08 and 0.12 and 0.1 seconds elapsed, the one at 0.08 is shown and the
    // timer waits 0.02.
    while (nextFrame_ && nextFrame_->time <= elapsed + kTimeTolerance) {
        due = std::move(nextFrame_);
        nextFrame_ = reader_->nextFrame();
    }
    if (due) {
        shownTime_ = due->time;
        // If no image can be made of the frame, the layers keep the picture before it and playback
        // goes on.
        if (auto picture = imageOf(std::move(*due))) {
            currentPicture_ = *picture;
            layers_.show(*picture);
        }
    }
    // The end is reached when the last picture goes up, not after a further wait for its length.
    if (!nextFrame_) {
        // The sound plays out: the last picture stays up for as long as it lasts.
        playedToEnd_ = true;
        wantsToPlay_ = false;
        reader_.reset();
        timer_.reset();
        if (auto handler = std::move(playedToEndHandler_)) {
            RunLoop::main().post(std::move(handler));
        }
        return;
    }
    const std::weak_ptr<MediaPlayer> weakSelf = weak_from_this();
    // The timer belongs to the player, so its callback holds the player weakly; a strong reference
    // would keep a dropped player alive while it waits for a picture.
    timer_ = RunLoop::main().schedulePacingTimer(nextFrame_->time - elapsed, [weakSelf](Timer&) {
        if (const auto self = weakSelf.lock()) {
            self->showDuePicture();
        }
    });
}

} // namespace platform::av
