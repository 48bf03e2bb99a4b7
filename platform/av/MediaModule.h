#pragma once

#include "platform/av/DecodedAudio.h"
#include "platform/av/MovieEncoder.h"
#include "platform/av/VideoFileReader.h"
#include "platform/core/Result.h"

#include <filesystem>
#include <memory>

namespace platform::av {

// Decoding and encoding of sound and video, in a module of its own (it links the codec
// libraries), loaded the first time a run asks for a sound, a video or a recording.
class MediaModule {
public:
    // Reads only the file itself: a playlist or other container that names further files or
    // addresses is refused, so that a downloaded sound cannot make the decoder open anything
    // else. Safe on any thread.
    virtual Result<DecodedAudio> decodeAudioFile(const std::filesystem::path& file,
                                                 bool keepSamples) const = 0;

    // A QuickTime or MP4 file (the file's bytes decide, not its name) with a video stream that
    // decodes. Safe on any thread.
    virtual bool isCompatibleMovie(const std::filesystem::path& file) const = 0;

    // An H.264 movie in an MP4 file at `file` (replaced), for frames of the given size in pixels;
    // an odd side loses its last row or column. Safe on any thread.
    virtual Result<std::unique_ptr<MovieEncoder>> openMovieEncoder(const std::filesystem::path& file,
                                                                   int pixelWidth, int pixelHeight) const = 0;

    // The video track of a movie file (MP4, QuickTime, Matroska, WebM, AVI); like sounds, only
    // the file itself is read. A file without a video track that can be decoded is refused.
    virtual Result<std::unique_ptr<VideoFileReader>>
    openVideoFile(const std::filesystem::path& file) const = 0;

    // Loaded on the first call, from any thread; nullptr, after one console line, when the
    // module cannot be.
    static const MediaModule* shared();

protected:
    ~MediaModule() = default;
};

} // namespace platform::av
