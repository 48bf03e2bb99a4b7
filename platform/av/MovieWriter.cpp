/*
 * Writes a movie on a thread of its own while the caller appends frames. Each frame is held back
 * until the next one gives its length, then queued with the sound of that stretch of time.
 * Encoding::run() takes the queue in order and, once finish() has been called and the queue is
 * empty, closes the file, gives it its real name and posts the completion to the main run loop.
 * Dropping the writer without finish() abandons the movie and removes the partial file. The held
 * frame and the sound's start belong to the calling side and are used without the lock.
 */
#include "platform/av/MovieWriter.h"

#include "platform/av/MediaModule.h"
#include "platform/av/SoundMix.h"
#include "platform/av/internal/CapturedSound.h"
#include "platform/core/RunLoop.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace platform::av {
namespace {

struct QueuedFrame {
    graphics::Image image;
    std::int64_t milliseconds;
    std::int64_t durationMilliseconds;
    // What the program's sound output played while the frame was up.
    std::vector<float> sound;
};

// The length of a movie's only frame, which has no neighbour to measure it by.
constexpr std::int64_t kLoneFrameMilliseconds = 100;

// Where the movie is written until it is whole.
std::filesystem::path partialFileOf(const std::filesystem::path& file) {
    // The partial file sits in the same directory, so the later rename need not cross file
    // systems: clip.mp4 is written as .clip.mp4.partial.
    return file.parent_path() / ("." + file.filename().string() + ".partial");
}

} // namespace

// What the calling side and the encoding thread share. The mutex guards the queue, the outcome and
// the flags; the encoder is used without it, by the thread alone while that runs.
struct MovieWriter::Encoding {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<QueuedFrame> frames;
    std::unique_ptr<MovieEncoder> encoder;
    // Success so far, or the writer's first failure.
    Result<void> outcome;
    bool finishRequested = false;
    bool abandoned = false;
    bool completed = false;
    Completion completion;
    // Set by finish(): the writer lives until its completion has run.
    std::shared_ptr<MovieWriter> keepAlive;
    // The movie's name, and the one it is written under until it is whole.
    std::filesystem::path file;
    std::filesystem::path partialFile;
    std::thread thread;

    Result<void> encode(const QueuedFrame& frame) {
        TRY(encoder->encodeFrame(frame.image.premultipliedPixels(), frame.milliseconds,
                                 frame.durationMilliseconds));
        // Each frame brings its own stretch of sound, so both tracks advance together.
        return encoder->encodeSound(frame.sound);
    }

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return abandoned || !frames.empty() || finishRequested; });
            // The order of these tests matters: abandoning wins over frames still queued, while
            // finishing waits until the queue is empty.
            if (abandoned) {
                return;
            }
            if (!frames.empty()) {
                QueuedFrame frame = std::move(frames.front());
                frames.pop_front();
                // After a failure the remaining frames are taken off the queue without being
                // encoded.
                const bool failed = !outcome;
                // The lock is let go during encoding, so appendFrame() does not wait for the
                // codec.
                lock.unlock();
                Result<void> encoded = failed ? Result<void>() : encode(frame);
                lock.lock();
                // An earlier failure is kept, not overwritten by the empty success of a skipped
                // frame.
                if (outcome) {
                    outcome = std::move(encoded);
                }
                continue;
            }
            const bool failed = !outcome;
            lock.unlock();
            Result<void> finished = failed ? Result<void>() : encoder->finish();
            // The encoder goes before the file is renamed or removed.
            encoder.reset();
            lock.lock();
            if (!finished) {
                outcome = std::move(finished);
            }
            // Just a movie that was encoded and closed without failure gets the real name; a
            // failed rename also counts as a failure, and the partial file is then removed below.
            if (outcome) {
                std::error_code error;
                std::filesystem::rename(partialFile, file, error);
                if (error) {
                    outcome = Error{"The movie could not be named " + file.string() + ": " + error.message()};
                }
            }
            if (!outcome) {
                std::error_code ignored;
                std::filesystem::remove(partialFile, ignored);
            }
            completed = outcome.ok();
            // keepAlive makes the writer own itself through its Encoding. Moving it into the task
            // breaks that circle and lets the last reference go on the main loop, where the
            // destructor can join this thread.
            RunLoop::main().post([writer = std::move(keepAlive), completion = std::move(completion),
                                  result = outcome]() mutable {
                completion(std::move(result));
                // The writer goes on the main loop, as it came.
                writer.reset();
            });
            return;
        }
    }
};

Result<std::shared_ptr<MovieWriter>> MovieWriter::create(const std::filesystem::path& file, int pixelWidth,
                                                         int pixelHeight,
                                                         std::unique_ptr<SoundCapture> capture) {
    const MediaModule* media = MediaModule::shared();
    if (media == nullptr) {
        return Error{"Movies cannot be written: the media module is missing."};
    }
    // Opened on the caller's thread, so a file that cannot be created is reported by create()
    // itself and no writer is made.
    auto encoder = media->openMovieEncoder(partialFileOf(file), pixelWidth, pixelHeight);
    if (!encoder) {
        std::error_code ignored;
        std::filesystem::remove(partialFileOf(file), ignored);
        return encoder.error();
    }
    return std::make_shared<MovieWriter>(file, pixelWidth, pixelHeight, std::move(encoder).value(),
                                         std::move(capture));
}

MovieWriter::MovieWriter(const std::filesystem::path& file, int pixelWidth, int pixelHeight,
                         std::unique_ptr<MovieEncoder> encoder, std::unique_ptr<SoundCapture> capture)
    : file_(file), pixelWidth_(pixelWidth), pixelHeight_(pixelHeight),
      captured_(capture ? std::make_unique<CapturedSound>(std::move(capture)) : nullptr),
      encoding_(std::make_unique<Encoding>()) {
    encoding_->encoder = std::move(encoder);
    encoding_->file = file;
    encoding_->partialFile = partialFileOf(file);
    // The thread starts last, once the encoder and both paths it reads are set.
    encoding_->thread = std::thread([encoding = encoding_.get()] { encoding->run(); });
}

MovieWriter::~MovieWriter() {
    {
        std::lock_guard lock(encoding_->mutex);
        // Set under the lock, so the thread cannot miss the wake-up between testing its condition
        // and going to sleep.
        encoding_->abandoned = true;
    }
    encoding_->changed.notify_all();
    // Only a completion dropped unrun on the encoding thread itself could end the writer there.
    if (encoding_->thread.get_id() == std::this_thread::get_id()) {
        encoding_->thread.detach();
        return;
    }
    // This waits for a frame that is being encoded; frames still queued are dropped.
    encoding_->thread.join();
    encoding_->encoder.reset();
    // The thread has ended by now, so the flag can be read without the lock.
    if (!encoding_->completed) {
        std::error_code ignored;
        std::filesystem::remove(encoding_->partialFile, ignored);
    }
}

Result<void> MovieWriter::appendFrame(const graphics::Image& frame, std::int64_t milliseconds) {
    if (finishing_) {
        return Error{"The movie is already finished."};
    }
    if (frame.pixelWidth() != pixelWidth_ || frame.pixelHeight() != pixelHeight_) {
        return Error{"The frame is not of the movie's size."};
    }
    if (milliseconds < 0 || (heldFrame_ && milliseconds <= heldMilliseconds_)) {
        return Error{"A frame's time must come after the frame before it."};
    }
    {
        std::lock_guard lock(encoding_->mutex);
        // A failure on the encoding thread reaches the caller here, on a later append.
        if (!encoding_->outcome) {
            return encoding_->outcome;
        }
        // Tested before anything changes, so a dropped frame just lengthens the held one: with 0
        // held, 33 dropped and 66 accepted, the frame at 0 lasts 66 milliseconds.
        if (encoding_->frames.size() >= kMaxQueuedFrames) {
            return Error{"The encoder is behind; the frame is dropped."};
        }
    }
    // The run-loop time of the movie's millisecond 0, fixed by the first accepted frame: one at
    // 200 milliseconds, appended at 50.2, gives 50.0.
    if (!soundStartsAt_) {
        soundStartsAt_ = RunLoop::main().now() - static_cast<double>(milliseconds) / 1000;
    }
    if (heldFrame_) {
        lastDuration_ = milliseconds - heldMilliseconds_;
        enqueue(std::move(*heldFrame_), heldMilliseconds_, lastDuration_);
    }
    heldFrame_ = frame;
    heldMilliseconds_ = milliseconds;
    return {};
}

void MovieWriter::finish(Completion completion) {
    // A second call changes nothing, and its completion is not kept.
    if (finishing_) {
        return;
    }
    finishing_ = true;
    const bool empty = !heldFrame_;
    if (heldFrame_) {
        // The last frame borrows the length of the one before it: with frames at 0, 40 and 100,
        // the last lasts 60 and the movie ends at 160. It is queued while captured_ still exists,
        // so it gets its captured sound.
        enqueue(std::move(*heldFrame_), heldMilliseconds_,
                lastDuration_ > 0 ? lastDuration_ : kLoneFrameMilliseconds);
        heldFrame_.reset();
    }
    // The microphone is let go of as soon as nothing more is recorded.
    captured_.reset();
    {
        std::lock_guard lock(encoding_->mutex);
        // Setting a failure makes the thread skip closing the encoder and remove the partial file
        // instead of naming an empty movie.
        if (empty && encoding_->outcome) {
            encoding_->outcome = Error{"The movie has no frames."};
        }
        encoding_->completion = std::move(completion);
        encoding_->keepAlive = shared_from_this();
        encoding_->finishRequested = true;
    }
    encoding_->changed.notify_all();
}

void MovieWriter::enqueue(graphics::Image frame, std::int64_t milliseconds,
                          std::int64_t durationMilliseconds) {
    // The frame's place in the movie is turned into run-loop time: with the start at 50, a frame
    // at 40 lasting 60 takes the sound from 50.04 to 50.10. The next frame begins where this one
    // ends, so the sound has neither gap nor overlap.
    const double from =
        soundStartsAt_.value_or(RunLoop::main().now()) + static_cast<double>(milliseconds) / 1000;
    auto sound = SoundMix::shared().mix(from, from + static_cast<double>(durationMilliseconds) / 1000,
                                        MovieEncoder::soundRate, MovieEncoder::soundChannels);
    if (captured_) {
        captured_->mixInto(sound);
    }
    {
        // Mixing is done before the lock is taken, so it does not hold up the encoding thread.
        std::lock_guard lock(encoding_->mutex);
        encoding_->frames.push_back({std::move(frame), milliseconds, durationMilliseconds, std::move(sound)});
    }
    encoding_->changed.notify_all();
}

} // namespace platform::av
