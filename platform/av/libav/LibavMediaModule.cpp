// The media module's entry: what the program's MediaModule::shared() hands out.
#include "platform/av/MediaModule.h"
#include "platform/av/libav/AudioFileDecoder.h"
#include "platform/av/libav/LibavMovieEncoder.h"
#include "platform/av/libav/MovieProbe.h"
#include "platform/av/libav/VideoFileDecoder.h"

namespace platform::av {
namespace {

// Holds no state and passes each call straight on, so one instance can serve every caller.
class LibavMediaModule final : public MediaModule {
public:
    Result<DecodedAudio> decodeAudioFile(const std::filesystem::path& file, bool keepSamples) const override {
        return decodeAudioWithLibav(file, keepSamples);
    }
    bool isCompatibleMovie(const std::filesystem::path& file) const override {
        return isCompatibleMovieForLibav(file);
    }

    Result<std::unique_ptr<MovieEncoder>> openMovieEncoder(const std::filesystem::path& file, int pixelWidth,
                                                           int pixelHeight) const override {
        return openLibavMovieEncoder(file, pixelWidth, pixelHeight);
    }

    Result<std::unique_ptr<VideoFileReader>> openVideoFile(const std::filesystem::path& file) const override {
        return openVideoWithLibav(file);
    }
};

} // namespace
} // namespace platform::av

// C linkage and default visibility let the symbol be found by its plain name in a shared library.
extern "C" __attribute__((visibility("default"))) void* harrowmere_media_module() {
    // Made at the first call and kept by this function; the caller must not delete it.
    static platform::av::LibavMediaModule module;
    // Cast to the base first: a void pointer must be read back as the type it was made from, here
    // MediaModule.
    return static_cast<platform::av::MediaModule*>(&module);
}
