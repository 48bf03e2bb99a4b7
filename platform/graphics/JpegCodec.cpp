#include "platform/graphics/ImageCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jerror.h>
#include <jpeglib.h>

// libjpeg reports errors by calling error_exit, which must not return; it longjmps back to the
// setjmp in the one function below that called into libjpeg. Those functions hold no C++ object
// with a destructor and keep everything they read after a jump in the caller's plain state
// struct, so the jump skips nothing and reads no indeterminate local. Destroying a struct whose
// creation failed is safe: libjpeg checks for its missing memory manager.
namespace platform::graphics {

namespace {

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool truncated;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jumpOnError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings are kept quiet; a premature end of data, which libjpeg papers over with grey
// rows, is remembered so that a truncated file fails instead of decoding half blank.
void noteWarning(j_common_ptr info, int level) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
        errors->truncated = true;
    }
}

void installErrorHandling(JpegErrors& errors) {
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jumpOnError;
    errors.manager.emit_message = noteWarning;
    errors.truncated = false;
    errors.message[0] = '\0';
}

// A progressive file may hold any number of scans, each a pass over the whole image; a few
// kilobytes of them can keep the decoder busy for minutes. Real encoders write at most a few
// dozen.
constexpr int kMaxProgressiveScans = 500;

void limitScans(j_common_ptr info) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > kMaxProgressiveScans) {
        auto* errors = reinterpret_cast<JpegErrors*>(info->err);
        std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMaxProgressiveScans);
        std::longjmp(errors->jump, 1);
    }
}

struct JpegDecoder {
    jpeg_decompress_struct info;
    JpegErrors errors;
    jpeg_progress_mgr progress;
};

bool readHeader(JpegDecoder& decoder, const std::uint8_t* data, std::size_t size) {
    if (setjmp(decoder.errors.jump)) {
        return false;
    }
    jpeg_create_decompress(&decoder.info);
    decoder.progress.progress_monitor = limitScans;
    decoder.info.progress = &decoder.progress;
    jpeg_mem_src(&decoder.info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&decoder.info, TRUE);
    decoder.info.out_color_space = JCS_RGB;
    jpeg_calc_output_dimensions(&decoder.info);
    return true;
}

bool readRows(JpegDecoder& decoder, std::uint8_t* rgb) {
    if (setjmp(decoder.errors.jump)) {
        return false;
    }
    jpeg_start_decompress(&decoder.info);
    const std::size_t stride = std::size_t{decoder.info.output_width} * 3;
    while (decoder.info.output_scanline < decoder.info.output_height) {
        JSAMPROW row = rgb + stride * decoder.info.output_scanline;
        jpeg_read_scanlines(&decoder.info, &row, 1);
    }
    jpeg_finish_decompress(&decoder.info);
    return true;
}

struct JpegEncoder {
    jpeg_compress_struct info;
    JpegErrors errors;
    unsigned char* output;
    unsigned long outputSize;
};

bool writeRows(JpegEncoder& encoder, const std::uint8_t* rgb, int width, int height, int quality) {
    if (setjmp(encoder.errors.jump)) {
        return false;
    }
    jpeg_create_compress(&encoder.info);
    jpeg_mem_dest(&encoder.info, &encoder.output, &encoder.outputSize);
    encoder.info.image_width = static_cast<JDIMENSION>(width);
    encoder.info.image_height = static_cast<JDIMENSION>(height);
    encoder.info.input_components = 3;
    encoder.info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&encoder.info);
    jpeg_set_quality(&encoder.info, quality, TRUE);
    jpeg_start_compress(&encoder.info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    while (encoder.info.next_scanline < encoder.info.image_height) {
        // libjpeg's row type is not const, but compression only reads the rows.
        JSAMPROW row = const_cast<std::uint8_t*>(rgb + stride * encoder.info.next_scanline);
        jpeg_write_scanlines(&encoder.info, &row, 1);
    }
    jpeg_finish_compress(&encoder.info);
    return true;
}

} // namespace

Result<Image> decodeJpeg(std::span<const std::uint8_t> bytes, double scale) {
    JpegDecoder decoder{};
    decoder.info.err = &decoder.errors.manager;
    installErrorHandling(decoder.errors);

    std::string failure;
    std::vector<std::uint8_t> rgb;
    if (!readHeader(decoder, bytes.data(), bytes.size())) {
        failure = std::string("unreadable JPEG header: ") + decoder.errors.message;
    } else if (const std::int64_t pixelCount =
                   std::int64_t{decoder.info.output_width} * decoder.info.output_height;
               pixelCount == 0 || pixelCount > kMaxImagePixels || decoder.info.output_components != 3) {
        failure = "JPEG is " + std::to_string(decoder.info.output_width) + "×" +
                  std::to_string(decoder.info.output_height) + " pixels, beyond the image budget";
    } else {
        rgb.resize(static_cast<std::size_t>(pixelCount) * 3);
        if (!readRows(decoder, rgb.data())) {
            failure = std::string("corrupt JPEG data: ") + decoder.errors.message;
        } else if (decoder.errors.truncated) {
            failure = "truncated JPEG data";
        }
    }
    const int width = static_cast<int>(decoder.info.output_width);
    const int height = static_cast<int>(decoder.info.output_height);
    jpeg_destroy_decompress(&decoder.info);
    if (!failure.empty()) {
        return Error{failure};
    }

    std::vector<std::uint32_t> pixels(rgb.size() / 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = premultipliedPixel(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], 255);
    }
    auto image = Image::fromPremultipliedPixels(width, height, std::move(pixels), scale);
    if (!image) {
        return Error{"JPEG decoded to an unusable bitmap"};
    }
    return std::move(*image);
}

std::optional<std::vector<std::uint8_t>> encodeJpeg(const Image& image, double quality) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(image.premultipliedPixels().size() * 3);
    for (const std::uint32_t pixel : image.premultipliedPixels()) {
        rgb.insert(rgb.end(), {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                               static_cast<std::uint8_t>(pixel)});
    }
    const double clampedQuality = quality < 0 ? 0 : quality > 1 ? 1 : quality;

    JpegEncoder encoder{};
    encoder.info.err = &encoder.errors.manager;
    installErrorHandling(encoder.errors);
    const bool written = writeRows(encoder, rgb.data(), image.pixelWidth(), image.pixelHeight(),
                                   static_cast<int>(clampedQuality * 100 + 0.5));
    jpeg_destroy_compress(&encoder.info);

    std::optional<std::vector<std::uint8_t>> encoded;
    if (written && encoder.output != nullptr) {
        encoded.emplace(encoder.output, encoder.output + encoder.outputSize);
    }
    std::free(encoder.output);
    return encoded;
}

} // namespace platform::graphics
