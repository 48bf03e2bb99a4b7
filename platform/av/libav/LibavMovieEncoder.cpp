#include "platform/av/libav/LibavMovieEncoder.h"

#include "platform/av/libav/LibavOwners.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <map>
#include <string>

namespace platform::av {
namespace {

// Timestamps are the caller's milliseconds as they are.
constexpr AVRational kMillisecond{1, 1000};
// The encoder shares the machine with the program's own work.
constexpr int kEncoderThreads = 2;

struct OutputClose {
    void operator()(AVFormatContext* context) const {
        if (context->pb != nullptr) {
            avio_closep(&context->pb);
        }
        avformat_free_context(context);
    }
};
struct ScalerFree {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

struct EncoderParts {
    std::unique_ptr<AVFormatContext, OutputClose> output;
    CodecContextOwner codec;
    AVStream* stream = nullptr;
    std::unique_ptr<SwsContext, ScalerFree> scaler;
    FrameOwner frame;
    PacketOwner packet;
    int sourceWidth = 0;
    int sourceHeight = 0;
};

std::string libraryError(const char* what, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return std::string(what) + ": " + text + ".";
}

class LibavMovieEncoder final : public MovieEncoder {
public:
    explicit LibavMovieEncoder(EncoderParts parts) : parts_(std::move(parts)) {}

    std::optional<Failure> encodeFrame(std::span<const std::uint32_t> pixels, std::int64_t milliseconds,
                                       std::int64_t durationMilliseconds) override {
        if (pixels.size() !=
            static_cast<std::size_t>(parts_.sourceWidth) * static_cast<std::size_t>(parts_.sourceHeight)) {
            return Failure{"The frame is not of the movie's size."};
        }
        AVFrame& frame = *parts_.frame;
        if (const int writable = av_frame_make_writable(&frame); writable < 0) {
            return Failure{libraryError("No frame to encode into", writable)};
        }
        const auto* source = reinterpret_cast<const std::uint8_t*>(pixels.data());
        const int sourceStride = parts_.sourceWidth * 4;
        // An odd last column or row is left out: the encoded sides are even.
        sws_scale(parts_.scaler.get(), &source, &sourceStride, 0, parts_.codec->height, frame.data,
                  frame.linesize);
        frame.pts = milliseconds;
        durationByTime_[milliseconds] = durationMilliseconds;
        return send(&frame);
    }

    std::optional<Failure> finish() override {
        if (auto failure = send(nullptr)) {
            return failure;
        }
        if (const int written = av_write_trailer(parts_.output.get()); written < 0) {
            return Failure{libraryError("The movie could not be completed", written)};
        }
        if (const int closed = avio_closep(&parts_.output->pb); closed < 0) {
            return Failure{libraryError("The movie file could not be closed", closed)};
        }
        return std::nullopt;
    }

private:
    std::optional<Failure> send(const AVFrame* frame) {
        AVCodecContext* codec = parts_.codec.get();
        AVPacket* packet = parts_.packet.get();
        if (const int sent = avcodec_send_frame(codec, frame); sent < 0) {
            return Failure{libraryError("The frame could not be encoded", sent)};
        }
        for (;;) {
            const int received = avcodec_receive_packet(codec, packet);
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
                return std::nullopt;
            }
            if (received < 0) {
                return Failure{libraryError("The frame could not be encoded", received)};
            }
            // The codec does not carry a frame's duration through, and the file needs it for the
            // last frame's length.
            if (const auto found = durationByTime_.find(packet->pts); found != durationByTime_.end()) {
                packet->duration = found->second;
                durationByTime_.erase(found);
            }
            av_packet_rescale_ts(packet, codec->time_base, parts_.stream->time_base);
            packet->stream_index = parts_.stream->index;
            const int written = av_interleaved_write_frame(parts_.output.get(), packet);
            av_packet_unref(packet);
            if (written < 0) {
                return Failure{libraryError("The movie could not be written", written)};
            }
        }
    }

    EncoderParts parts_;
    std::map<std::int64_t, std::int64_t> durationByTime_;
};

} // namespace

Result<std::unique_ptr<MovieEncoder>> openLibavMovieEncoder(const std::filesystem::path& file, int pixelWidth,
                                                            int pixelHeight) {
    silenceLibraryLog();
    // 4:2:0 sampling needs even sides.
    const int width = pixelWidth - pixelWidth % 2;
    const int height = pixelHeight - pixelHeight % 2;
    if (width < 2 || height < 2) {
        return Failure{"A movie needs at least two pixels each way."};
    }
    const AVCodec* h264 = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (h264 == nullptr) {
        return Failure{"No H.264 encoder is installed."};
    }

    EncoderParts parts;
    parts.sourceWidth = pixelWidth;
    parts.sourceHeight = pixelHeight;
    AVFormatContext* rawOutput = nullptr;
    if (const int made = avformat_alloc_output_context2(&rawOutput, nullptr, "mp4", nullptr); made < 0) {
        return Failure{libraryError("No MP4 file can be made", made)};
    }
    parts.output.reset(rawOutput);

    parts.codec.reset(avcodec_alloc_context3(h264));
    parts.frame.reset(av_frame_alloc());
    parts.packet.reset(av_packet_alloc());
    parts.stream = avformat_new_stream(parts.output.get(), nullptr);
    if (!parts.codec || !parts.frame || !parts.packet || parts.stream == nullptr) {
        return Failure{"Out of memory for the movie."};
    }
    AVCodecContext& codec = *parts.codec;
    codec.width = width;
    codec.height = height;
    codec.pix_fmt = AV_PIX_FMT_YUV420P;
    codec.time_base = kMillisecond;
    codec.thread_count = kEncoderThreads;
    if ((parts.output->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        codec.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    // Frames leave the encoder as they arrive, so little is held while recording.
    av_opt_set(codec.priv_data, "preset", "veryfast", 0);
    av_opt_set(codec.priv_data, "tune", "zerolatency", 0);
    if (const int opened = avcodec_open2(&codec, h264, nullptr); opened < 0) {
        return Failure{libraryError("The H.264 encoder could not start", opened)};
    }
    parts.stream->time_base = kMillisecond;
    if (const int copied = avcodec_parameters_from_context(parts.stream->codecpar, &codec); copied < 0) {
        return Failure{libraryError("The movie's stream could not be set up", copied)};
    }

    parts.frame->format = codec.pix_fmt;
    parts.frame->width = width;
    parts.frame->height = height;
    if (const int buffered = av_frame_get_buffer(parts.frame.get(), 0); buffered < 0) {
        return Failure{libraryError("No frame to encode into", buffered)};
    }
    parts.scaler.reset(sws_getContext(width, height, AV_PIX_FMT_RGB32, width, height, codec.pix_fmt,
                                      SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!parts.scaler) {
        return Failure{"The frames cannot be converted for the encoder."};
    }

    // The "file:" protocol keeps a name with a colon from being read as another protocol.
    const std::string address = "file:" + file.string();
    if (const int opened = avio_open(&parts.output->pb, address.c_str(), AVIO_FLAG_WRITE); opened < 0) {
        return Failure{libraryError("The movie file could not be made", opened)};
    }
    if (const int written = avformat_write_header(parts.output.get(), nullptr); written < 0) {
        return Failure{libraryError("The movie file could not be started", written)};
    }
    return std::unique_ptr<MovieEncoder>(std::make_unique<LibavMovieEncoder>(std::move(parts)));
}

} // namespace platform::av
