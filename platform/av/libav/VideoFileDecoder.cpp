/*
 * Reads a movie picture by picture, as opaque 32-bit pixels of limited size with times in seconds.
 * openVideoWithLibav opens the input and its decoder and gives both to a LibavVideoReader.
 * nextFrame() takes a decoded picture when one is ready and otherwise feeds packets until one is;
 * convert() then scales it and presentationTime() dates it. Each time depends on the picture
 * before, so the reader only goes forward.
 */
#include "platform/av/libav/VideoFileDecoder.h"

#include "platform/av/libav/LibavInput.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform::av {
namespace {

// Demuxers of plain movie files; nothing that can point at other resources.
constexpr const char* kAllowedFormats = "mov,matroska,avi";
// The alpha byte of an RGB32 pixel: 0x00123456 becomes 0xFF123456.
constexpr std::uint32_t kOpaque = 0xFF000000u;

struct ScalerFree {
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};

class LibavVideoReader final : public VideoFileReader {
public:
    LibavVideoReader(FormatOwner format, CodecContextOwner codec, int streamIndex)
        : format_(std::move(format)), codec_(std::move(codec)), streamIndex_(streamIndex),
          packet_(av_packet_alloc()), frame_(av_frame_alloc()) {
        const AVStream& stream = *format_->streams[streamIndex_];
        timeBase_ = av_q2d(stream.time_base);
        // A stream may begin at a timestamp other than zero; this is taken off later so that times
        // count from its start.
        startTimestamp_ = stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time;
        const double rate = av_q2d(stream.avg_frame_rate);
        // An unknown rate, zero or not a number, fails the comparison and counts as 25 pictures a
        // second, 0.04 seconds each.
        frameInterval_ = rate > 0 ? 1 / rate : 1.0 / 25;
    }

    // A constructor cannot return an error, so openVideoWithLibav asks this before handing the
    // reader out.
    bool allocated() const { return packet_ != nullptr && frame_ != nullptr; }

    std::optional<VideoFrame> nextFrame() override {
        for (;;) {
            const int received = avcodec_receive_frame(codec_.get(), frame_.get());
            if (received == 0) {
                std::optional<VideoFrame> picture = convert(*frame_);
                av_frame_unref(frame_.get());
                if (picture) {
                    return picture;
                }
                // A picture that cannot be converted is passed over and the next one tried.
                continue;
            }
            // EAGAIN means that the decoder wants a packet. Any other code, the end of the stream
            // included, ends the video, as does having nothing left to feed.
            if (received != AVERROR(EAGAIN) || !feedDecoder()) {
                return std::nullopt;
            }
        }
    }

private:
    // False once the file and the decoder's delayed pictures are both used up.
    bool feedDecoder() {
        if (flushed_) {
            return false;
        }
        while (av_read_frame(format_.get(), packet_.get()) >= 0) {
            const bool ours = packet_->stream_index == streamIndex_;
            // A damaged packet is skipped, as players do.
            const bool sent = ours && avcodec_send_packet(codec_.get(), packet_.get()) == 0;
            // Each read hands over a reference, which is released whether the packet was sent,
            // refused or of another stream. The decoder keeps its own.
            av_packet_unref(packet_.get());
            if (sent) {
                return true;
            }
        }
        flushed_ = true;
        // A null packet makes the decoder give out the pictures it has held back. It is sent once,
        // guarded by flushed_.
        return avcodec_send_packet(codec_.get(), nullptr) == 0;
    }

    std::optional<VideoFrame> convert(const AVFrame& source) {
        if (source.width <= 0 || source.height <= 0 || source.format < 0) {
            return std::nullopt;
        }
        // The longer side sets the factor, which keeps the proportions, and small pictures are not
        // enlarged. With a limit of 1920, 3840 by 2160 becomes 1920 by 1080. A very thin picture
        // keeps at least one pixel each way.
        const double shrink =
            std::min(1.0, static_cast<double>(kMaxVideoFrameSide) / std::max(source.width, source.height));
        VideoFrame picture;
        picture.width = std::max(1, static_cast<int>(std::lround(source.width * shrink)));
        picture.height = std::max(1, static_cast<int>(std::lround(source.height * shrink)));
        // The library either returns the same scaler or frees it and makes another when the size
        // or format has changed. The owner must let go of it first, or it would be freed twice.
        scaler_.reset(sws_getCachedContext(
            scaler_.release(), source.width, source.height, static_cast<AVPixelFormat>(source.format),
            picture.width, picture.height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scaler_) {
            return std::nullopt;
        }
        picture.pixels.resize(static_cast<std::size_t>(picture.width) *
                              static_cast<std::size_t>(picture.height));
        std::uint8_t* planes[4] = {reinterpret_cast<std::uint8_t*>(picture.pixels.data()), nullptr, nullptr,
                                   nullptr};
        const int strides[4] = {picture.width * 4, 0, 0, 0};
        if (sws_scale(scaler_.get(), source.data, source.linesize, 0, source.height, planes, strides) !=
            picture.height) {
            return std::nullopt;
        }
        for (std::uint32_t& pixel : picture.pixels) {
            pixel |= kOpaque;
        }
        picture.time = presentationTime(source);
        lastTime_ = picture.time;
        return picture;
    }

    // Seconds from the stream's start; never before the previous picture, so that a damaged
    // timestamp cannot send playback back in time.
    double presentationTime(const AVFrame& source) const {
        const std::int64_t stamp = source.best_effort_timestamp;
        const double time =
            stamp == AV_NOPTS_VALUE
                ? NAN
                : (static_cast<double>(stamp) - static_cast<double>(startTimestamp_)) * timeBase_;
        // The first picture has none to follow, so it is only kept from being negative, and is at
        // 0 without a timestamp.
        if (!lastTime_) {
            return std::isfinite(time) ? std::max(0.0, time) : 0;
        }
        // After a picture at 2.00 seconds, a timestamp of 1.50 gives 2.00 again, and a missing one
        // gives 2.04 at 25 pictures a second.
        return std::isfinite(time) ? std::max(time, *lastTime_) : *lastTime_ + frameInterval_;
    }

    FormatOwner format_;
    CodecContextOwner codec_;
    int streamIndex_;
    PacketOwner packet_;
    FrameOwner frame_;
    std::unique_ptr<SwsContext, ScalerFree> scaler_;
    double timeBase_ = 0;
    std::int64_t startTimestamp_ = 0;
    double frameInterval_ = 0;
    std::optional<double> lastTime_;
    bool flushed_ = false;
};

} // namespace

Result<std::unique_ptr<VideoFileReader>> openVideoWithLibav(const std::filesystem::path& file) {
    const Error unreadable{"The file holds no video that can be played."};
    FormatOwner format = openLocalInput(file, kAllowedFormats);
    if (!format) {
        return unreadable;
    }
    int streamIndex = -1;
    CodecContextOwner codec = openBestDecoder(*format, AVMEDIA_TYPE_VIDEO, streamIndex);
    if (!codec) {
        return unreadable;
    }
    auto reader = std::make_unique<LibavVideoReader>(std::move(format), std::move(codec), streamIndex);
    if (!reader->allocated()) {
        return unreadable;
    }
    return std::unique_ptr<VideoFileReader>(std::move(reader));
}

} // namespace platform::av
