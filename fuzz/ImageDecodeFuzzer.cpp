// Downloaded and bundled still images: the format comes from the leading bytes, so one target
// reaches the PNG and JPEG decoders and a GIF's first frame.

#include "fuzz/DecodedImageChecks.h"
#include "platform/graphics/ImageCodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (const auto image = platform::graphics::decodeImage({data, size})) {
        checkDecodedImage(*image);
    }
    return 0;
}
