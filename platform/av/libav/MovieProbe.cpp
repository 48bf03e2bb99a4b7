#include "platform/av/libav/MovieProbe.h"

#include "platform/av/libav/LibavInput.h"

namespace platform::av {

bool isCompatibleMovieForLibav(const std::filesystem::path& file) {
    // The QuickTime family alone, whatever the file's name says.
    const FormatOwner format = openLocalInput(file, "mov,mp4,m4a,3gp,3g2,mj2");
    if (!format) {
        return false;
    }
    int streamIndex = -1;
    const CodecContextOwner decoder = openBestDecoder(*format, AVMEDIA_TYPE_VIDEO, streamIndex);
    return decoder && decoder->width > 0;
}

} // namespace platform::av
