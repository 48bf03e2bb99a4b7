#pragma once

#include "platform/av/MovieEncoder.h"
#include "platform/av/SoundCapture.h"
#include "platform/core/Result.h"
#include "platform/graphics/Image.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace platform::av {

class CapturedSound;

// Writes bitmaps into an H.264 movie in an MP4 file, each frame shown from its own time on, with
// a sound track (AAC) of what the program's sound output played meanwhile (SoundMix) mixed with
// what a capture (the microphone) recorded, silence when nothing played; the movie's time 0 is
// the run loop's time when the first frame came. The movie is written under a hidden name beside
// `file` and takes its own only once it is whole. Encoding runs on a thread of the writer's own,
// so the main loop never waits for the codec. Used from the main loop.
//
//   auto writer = MovieWriter::create(file, width, height, microphone);
//   writer->appendFrame(image, 0); writer->appendFrame(next, 40); …
//   writer->finish([](Result<void> finished) { … });
class MovieWriter : public std::enable_shared_from_this<MovieWriter> {
public:
    using Completion = std::function<void(Result<void>)>;

    // The most frames waiting for the encoder; past it appendFrame refuses, so that a writer that
    // falls behind never holds more than this many bitmaps.
    static constexpr std::size_t kMaxQueuedFrames = 60;

    // A writer of frames of `pixelWidth` × `pixelHeight` into `file`, which is replaced once the
    // movie is finished; `capture`, when given, is mixed into the sound track from its first
    // frame on and closed at finish(). An Error when the media module cannot be loaded, the size
    // is unusable or the file cannot be made.
    static Result<std::shared_ptr<MovieWriter>> create(const std::filesystem::path& file, int pixelWidth,
                                                       int pixelHeight,
                                                       std::unique_ptr<SoundCapture> capture = nullptr);
    // Abandons a movie never finished: the file is removed.
    ~MovieWriter();

    // Adds `frame`, shown from `milliseconds` after the movie's start until the next frame's time.
    // Refused, with the reason, when the frame is not of the movie's pixel size, its time is
    // negative or not after the last frame's, finish() was called, the encoder has failed or too many frames
    // wait.
    Result<void> appendFrame(const graphics::Image& frame, std::int64_t milliseconds);

    // Encodes the frames that wait, closes the file and then calls `completion` on the main loop
    // with success, or with the writer's first failure (the file is then removed; a movie without
    // frames is one). The last frame
    // lasts as long as the one before it. The writer stays alive until the completion has run.
    // Once; later calls are ignored.
    void finish(Completion completion);

    const std::filesystem::path& file() const { return file_; }

    // Made by create().
    MovieWriter(const std::filesystem::path& file, int pixelWidth, int pixelHeight,
                std::unique_ptr<MovieEncoder> encoder, std::unique_ptr<SoundCapture> capture);

private:
    struct Encoding;
    void enqueue(graphics::Image frame, std::int64_t milliseconds, std::int64_t durationMilliseconds);

    std::filesystem::path file_;
    int pixelWidth_;
    int pixelHeight_;
    // The frame held back until the next one says how long it lasts.
    std::optional<graphics::Image> heldFrame_;
    std::int64_t heldMilliseconds_ = 0;
    std::int64_t lastDuration_ = 0;
    // The run loop's time of the movie's time 0.
    std::optional<double> soundStartsAt_;
    bool finishing_ = false;
    std::unique_ptr<CapturedSound> captured_;
    std::unique_ptr<Encoding> encoding_;
};

} // namespace platform::av
