#include "platform/graphics/internal/GifDecoder.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <memory>
#include <string_view>

namespace platform::graphics {

namespace {

struct MemoryReader {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
};

int readFromMemory(GifFileType* gif, GifByteType* destination, int wanted) {
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    const std::size_t count =
        std::min(static_cast<std::size_t>(wanted), reader->bytes.size() - reader->offset);
    std::memcpy(destination, reader->bytes.data() + reader->offset, count);
    reader->offset += count;
    return static_cast<int>(count);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

Error giflibError(const char* what, const GifFileType* gif) {
    const char* reason = GifErrorString(gif->Error);
    return Error{std::string(what) + ": " + (reason != nullptr ? reason : "unknown error")};
}

// Settings that a graphic control extension gives the one image after it.
struct FrameControl {
    int disposal = DISPOSAL_UNSPECIFIED;
    int delayCentiseconds = 0;
    int transparentIndex = NO_TRANSPARENT_COLOR;
};

class FrameComposer {
public:
    FrameComposer(GifFileType* gif, double scale)
        : gif_(gif), width_(gif->SWidth), height_(gif->SHeight), scale_(scale),
          screen_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}

    // Reads the raster of the image whose descriptor was just read and adds the composed frame.
    Result<void> addFrame(const FrameControl& control, AnimatedImage& animation) {
        const GifImageDesc& descriptor = gif_->Image;
        const ColorMapObject* colors = descriptor.ColorMap != nullptr ? descriptor.ColorMap : gif_->SColorMap;
        if (colors == nullptr) {
            return Error{"GIF frame has no colour table"};
        }
        std::vector<std::uint32_t> palette(256, 0);
        for (int i = 0; i < std::min(colors->ColorCount, 256); ++i) {
            if (i != control.transparentIndex) {
                const GifColorType& color = colors->Colors[i];
                palette[static_cast<std::size_t>(i)] =
                    premultipliedPixel(color.Red, color.Green, color.Blue, 255);
            }
        }
        const std::vector<std::uint32_t> beforeFrame =
            control.disposal == DISPOSE_PREVIOUS ? screen_ : std::vector<std::uint32_t>();

        std::vector<GifPixelType> row(static_cast<std::size_t>(descriptor.Width));
        for (const int y : rowOrder(descriptor)) {
            if (DGifGetLine(gif_, row.data(), descriptor.Width) == GIF_ERROR) {
                return giflibError("corrupt or truncated GIF frame", gif_);
            }
            paintRow(row, descriptor.Left, descriptor.Top + y, control.transparentIndex, palette);
        }

        auto image = Image::fromPremultipliedPixels(width_, height_, screen_, scale_);
        if (!image) {
            return Error{"GIF frame made an unusable bitmap"};
        }
        animation.frames.push_back({std::move(*image), control.delayCentiseconds / 100.0});

        if (control.disposal == DISPOSE_BACKGROUND) {
            clearRect(descriptor);
        } else if (control.disposal == DISPOSE_PREVIOUS) {
            screen_ = beforeFrame;
        }
        return {};
    }

private:
    static std::vector<int> rowOrder(const GifImageDesc& descriptor) {
        std::vector<int> rows;
        rows.reserve(static_cast<std::size_t>(descriptor.Height));
        if (!descriptor.Interlace) {
            for (int y = 0; y < descriptor.Height; ++y) {
                rows.push_back(y);
            }
            return rows;
        }
        constexpr int kPassStart[] = {0, 4, 2, 1};
        constexpr int kPassStep[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass) {
            for (int y = kPassStart[pass]; y < descriptor.Height; y += kPassStep[pass]) {
                rows.push_back(y);
            }
        }
        return rows;
    }

    // Frames may reach beyond the logical screen; what lies outside it is dropped.
    void paintRow(const std::vector<GifPixelType>& row, int left, int y, int transparentIndex,
                  const std::vector<std::uint32_t>& palette) {
        if (y < 0 || y >= height_) {
            return;
        }
        for (std::size_t i = 0; i < row.size(); ++i) {
            const int x = left + static_cast<int>(i);
            if (x >= 0 && x < width_ && row[i] != transparentIndex) {
                screen_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                        static_cast<std::size_t>(x)] = palette[row[i]];
            }
        }
    }

    void clearRect(const GifImageDesc& descriptor) {
        const int top = std::max(descriptor.Top, 0);
        const int bottom = std::min(descriptor.Top + descriptor.Height, height_);
        const int left = std::max(descriptor.Left, 0);
        const int right = std::min(descriptor.Left + descriptor.Width, width_);
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                screen_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                        static_cast<std::size_t>(x)] = 0;
            }
        }
    }

    GifFileType* gif_;
    int width_;
    int height_;
    double scale_;
    std::vector<std::uint32_t> screen_;
};

// Reads one extension with all its sub-blocks, keeping what concerns the animation.
Result<void> readExtension(GifFileType* gif, FrameControl& control, AnimatedImage& animation) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
        return giflibError("corrupt GIF extension", gif);
    }
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] >= 4) {
        GraphicsControlBlock graphicsControl{};
        if (DGifExtensionToGCB(block[0], block + 1, &graphicsControl) == GIF_OK) {
            control = {graphicsControl.DisposalMode, graphicsControl.DelayTime,
                       graphicsControl.TransparentColor};
        }
    }
    const bool looping =
        code == APPLICATION_EXT_FUNC_CODE && block != nullptr && block[0] == 11 &&
        (std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 || std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0);
    while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
            return giflibError("corrupt GIF extension", gif);
        }
        if (looping && block != nullptr && block[0] >= 3 && block[1] == 1) {
            animation.loopCount = block[2] | block[3] << 8;
        }
    }
    return {};
}

} // namespace

Result<AnimatedImage> GifDecoder::decode(std::span<const std::uint8_t> bytes, double scale,
                                         std::size_t frameLimit) {
    MemoryReader reader{bytes};
    int openError = 0;
    const GifHandle gif(DGifOpen(&reader, readFromMemory, &openError));
    if (!gif) {
        const char* reason = GifErrorString(openError);
        return Error{std::string("unreadable GIF header: ") + (reason != nullptr ? reason : "unknown")};
    }
    const std::int64_t screenPixels = std::int64_t{gif->SWidth} * gif->SHeight;
    if (screenPixels <= 0 || screenPixels > kMaxImagePixels) {
        return Error{"GIF screen is " + std::to_string(gif->SWidth) + "×" + std::to_string(gif->SHeight) +
                     " pixels, beyond the image budget"};
    }

    AnimatedImage animation;
    FrameComposer composer(gif.get(), scale);
    FrameControl control;
    std::int64_t composedPixels = 0;
    while (animation.frames.size() < frameLimit) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR) {
            return giflibError("truncated GIF", gif.get());
        }
        if (record == TERMINATE_RECORD_TYPE) {
            break;
        }
        if (record == EXTENSION_RECORD_TYPE) {
            TRY(readExtension(gif.get(), control, animation));
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) {
            return Error{"corrupt GIF record"};
        }
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) {
            return giflibError("corrupt GIF image descriptor", gif.get());
        }
        const GifImageDesc& descriptor = gif->Image;
        composedPixels += screenPixels;
        if (descriptor.Width <= 0 || descriptor.Height <= 0 ||
            std::int64_t{descriptor.Width} * descriptor.Height > kMaxImagePixels ||
            composedPixels > kMaxAnimationPixels || animation.frames.size() == kMaxAnimationFrames) {
            return Error{"GIF frames exceed the pixel budget"};
        }
        TRY(composer.addFrame(control, animation));
        control = {};
    }
    if (animation.frames.empty()) {
        return Error{"GIF has no frames"};
    }
    return animation;
}

} // namespace platform::graphics
