/*
 * Writes an MP4 movie with an H.264 picture track and an AAC sound track. openLibavMovieEncoder
 * sets up both encoders, their converters and the file in one EncoderParts, then moves it into a
 * LibavMovieEncoder. Pictures pass through the scaler and send(), sound through a buffer of
 * pending samples, the resampler and sendSound(). Both paths end in writePackets(), which uses one
 * shared packet and one output. finish() has to be the last call, since it drains both encoders
 * and completes the file.
 */
#include "platform/av/libav/LibavMovieEncoder.h"

#include "platform/av/libav/LibavOwners.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform::av {
namespace {

// Timestamps are the caller's milliseconds as they are.
constexpr AVRational kMillisecond{1, 1000};
// The encoder shares the machine with the program's own work.
constexpr int kEncoderThreads = 2;

// avformat_free_context does not close the file, so that is done first. After finish() `pb` is
// already null, because avio_closep clears it, and the file is not closed twice. No trailer is
// written here: a movie dropped without finish() stays incomplete.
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

struct ResamplerFree {
    void operator()(SwrContext* context) const { swr_free(&context); }
};

// The sound track: the AAC encoder, fed whole frames of planar floats that libswresample makes
// from the interleaved samples given.
struct SoundParts {
    CodecContextOwner codec;
    AVStream* stream = nullptr;
    std::unique_ptr<SwrContext, ResamplerFree> resampler;
    // One frame used again for all the sound; its size is the codec's frame_size.
    FrameOwner frame;
    // Interleaved samples not yet a whole frame.
    std::vector<float> pending;
    // Counted per channel, silence included; it is also the next sound frame's timestamp.
    std::int64_t samplesSent = 0;
};

// The streams belong to `output`, so the plain pointers to them are valid only while it lives.
struct EncoderParts {
    std::unique_ptr<AVFormatContext, OutputClose> output;
    CodecContextOwner codec;
    AVStream* stream = nullptr;
    std::unique_ptr<SwsContext, ScalerFree> scaler;
    FrameOwner frame;
    PacketOwner packet;
    // The size the caller's frames must have. The codec's own sides can be one pixel shorter.
    int sourceWidth = 0;
    int sourceHeight = 0;
    SoundParts sound;
};

// Joins the step that failed with the library's reason, as in "The movie could not be completed:
// No space left on device."
std::string libraryError(const char* what, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return std::string(what) + ": " + text + ".";
}

class LibavMovieEncoder final : public MovieEncoder {
public:
    explicit LibavMovieEncoder(EncoderParts parts) : parts_(std::move(parts)) {}

    Result<void> encodeFrame(std::span<const std::uint32_t> pixels, std::int64_t milliseconds,
                             std::int64_t durationMilliseconds) override {
        if (pixels.size() !=
            static_cast<std::size_t>(parts_.sourceWidth) * static_cast<std::size_t>(parts_.sourceHeight)) {
            return Error{"The frame is not of the movie's size."};
        }
        AVFrame& frame = *parts_.frame;
        // The encoder may still refer to the previous picture's buffer; this gives the frame one
        // that can be overwritten.
        if (const int writable = av_frame_make_writable(&frame); writable < 0) {
            return Error{libraryError("No frame to encode into", writable)};
        }
        const auto* source = reinterpret_cast<const std::uint8_t*>(pixels.data());
        // Bytes from one source row to the next, counted over the full source width so that a
        // left-out column is stepped over. At 641 pixels the stride is 2564 bytes, though only 640
        // pixels of each row are read.
        const int sourceStride = parts_.sourceWidth * 4;
        // An odd last column or row is left out: the encoded sides are even.
        sws_scale(parts_.scaler.get(), &source, &sourceStride, 0, parts_.codec->height, frame.data,
                  frame.linesize);
        frame.pts = milliseconds;
        // The codec counts in milliseconds too, so the packet comes out with this same number and
        // the duration can be found again in send().
        durationByTime_[milliseconds] = durationMilliseconds;
        return send(&frame);
    }

    // Takes any number of samples and encodes as many whole frames as they fill, keeping the rest
    // for the next call. If frame_size is 1024 and there are two channels, a frame is 2048 values:
    // 5000 pending values make two frames and leave 904.
    Result<void> encodeSound(std::span<const float> samples) override {
        SoundParts& sound = parts_.sound;
        sound.pending.insert(sound.pending.end(), samples.begin(), samples.end());
        const auto frameValues = static_cast<std::size_t>(sound.codec->frame_size) * soundChannels;
        std::size_t used = 0;
        // `used` grows only by frames that fit, so the unsigned subtraction cannot wrap.
        for (; sound.pending.size() - used >= frameValues; used += frameValues) {
            TRY(encodeSoundFrame(sound.pending.data() + used));
        }
        // Erased once after the loop, so the remainder is moved to the front a single time.
        sound.pending.erase(sound.pending.begin(), sound.pending.begin() + static_cast<std::ptrdiff_t>(used));
        return {};
    }

    Result<void> finish() override {
        // A null frame tells the encoder that no more will come and makes it give out what it
        // still holds. It takes no further frames after this.
        TRY(send(nullptr));
        // The last samples, made a whole frame with silence; a track that never got any is one
        // frame of silence, so that every movie has its sound track.
        SoundParts& sound = parts_.sound;
        if (!sound.pending.empty() || sound.samplesSent == 0) {
            // After a successful encodeSound() less than a frame is pending, so this only adds
            // zeros: 904 values of 2048 get 1144 more.
            sound.pending.resize(static_cast<std::size_t>(sound.codec->frame_size) * soundChannels, 0.0F);
            TRY(encodeSoundFrame(sound.pending.data()));
        }
        TRY(sendSound(nullptr));
        // The trailer completes the MP4's index of packets, so both tracks must be drained before
        // it.
        if (const int written = av_write_trailer(parts_.output.get()); written < 0) {
            return Error{libraryError("The movie could not be completed", written)};
        }
        // Closed here and not left to OutputClose, which could not report that the last buffered
        // bytes failed to reach the file.
        if (const int closed = avio_closep(&parts_.output->pb); closed < 0) {
            return Error{libraryError("The movie file could not be closed", closed)};
        }
        return {};
    }

private:
    // `interleaved` must point to a whole frame: frame_size values for each channel.
    Result<void> encodeSoundFrame(const float* interleaved) {
        SoundParts& sound = parts_.sound;
        AVFrame& frame = *sound.frame;
        if (const int writable = av_frame_make_writable(&frame); writable < 0) {
            return Error{libraryError("No sound frame to encode into", writable)};
        }
        const auto* input = reinterpret_cast<const std::uint8_t*>(interleaved);
        // Both sides have the same sample rate, so the counts are equal and only the arrangement
        // changes, from interleaved to one plane per channel.
        const int converted =
            swr_convert(sound.resampler.get(), frame.data, frame.nb_samples, &input, frame.nb_samples);
        if (converted < 0) {
            return Error{libraryError("The sound could not be converted", converted)};
        }
        // Sound time is counted in samples, so the frames follow without gaps: 0, 1024, 2048 for a
        // frame_size of 1024.
        frame.pts = sound.samplesSent;
        sound.samplesSent += frame.nb_samples;
        return sendSound(&frame);
    }

    // A null frame drains the sound encoder. Sound packets need no change before writing, hence
    // the empty function at the end.
    Result<void> sendSound(const AVFrame* frame) {
        SoundParts& sound = parts_.sound;
        if (const int sent = avcodec_send_frame(sound.codec.get(), frame); sent < 0) {
            return Error{libraryError("The sound could not be encoded", sent)};
        }
        return writePackets(sound.codec.get(), sound.stream, "The sound could not be encoded", {});
    }

    // Writes what the codec has ready into the stream, each packet first given to `adjust`.
    Result<void> writePackets(AVCodecContext* codec, AVStream* stream, const char* failure,
                              const std::function<void(AVPacket&)>& adjust) {
        AVPacket* packet = parts_.packet.get();
        for (;;) {
            const int received = avcodec_receive_packet(codec, packet);
            // EAGAIN means that the codec wants another frame first, and EOF that it is drained.
            // Both are the normal end of the loop.
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
                return {};
            }
            if (received < 0) {
                return Error{libraryError(failure, received)};
            }
            if (adjust) {
                // This comes before the rescaling, while the packet's times are still in the
                // codec's units, which send() relies on for its lookup.
                adjust(*packet);
            }
            // The muxer may pick its own time base when the header is written, so the stream's
            // present value is used. With a stream base of 1/16000, for example, 40 ms becomes
            // 640.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            const int written = av_interleaved_write_frame(parts_.output.get(), packet);
            // Done before the failure is looked at, so the shared packet is empty for its next use
            // either way.
            av_packet_unref(packet);
            if (written < 0) {
                return Error{libraryError("The movie could not be written", written)};
            }
        }
    }

    Result<void> send(const AVFrame* frame) {
        AVCodecContext* codec = parts_.codec.get();
        if (const int sent = avcodec_send_frame(codec, frame); sent < 0) {
            return Error{libraryError("The frame could not be encoded", sent)};
        }
        return writePackets(codec, parts_.stream, "The frame could not be encoded", [this](AVPacket& packet) {
            // The codec does not carry a frame's duration through, and the file needs it for the
            // last frame's length.
            if (const auto found = durationByTime_.find(packet.pts); found != durationByTime_.end()) {
                packet.duration = found->second;
                // Removed once used, so the map does not grow with the length of the movie.
                durationByTime_.erase(found);
            }
        });
    }

    EncoderParts parts_;
    // Durations in milliseconds by frame timestamp, waiting for their packets. A second frame with
    // the same timestamp replaces the waiting duration.
    std::map<std::int64_t, std::int64_t> durationByTime_;
};

// Adds the sound track to `parts`. The output must exist already and its header must not be
// written yet, because the header describes the streams.
Result<void> openSoundTrack(EncoderParts& parts) {
    const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (aac == nullptr) {
        return Error{"No AAC encoder is installed."};
    }
    SoundParts& sound = parts.sound;
    sound.codec.reset(avcodec_alloc_context3(aac));
    sound.frame.reset(av_frame_alloc());
    sound.stream = avformat_new_stream(parts.output.get(), nullptr);
    if (!sound.codec || !sound.frame || sound.stream == nullptr) {
        return Error{"Out of memory for the movie's sound."};
    }
    AVCodecContext& codec = *sound.codec;
    // The library's own AAC encoder takes planar floats, while callers give interleaved ones; the
    // resampler below bridges the two.
    codec.sample_fmt = AV_SAMPLE_FMT_FLTP;
    codec.sample_rate = MovieEncoder::soundRate;
    av_channel_layout_default(&codec.ch_layout, MovieEncoder::soundChannels);
    codec.bit_rate = 96000;
    // One tick is one sample, which lets samplesSent serve as a timestamp.
    codec.time_base = AVRational{1, MovieEncoder::soundRate};
    // Such a format keeps the codec's setup data in the file header. The encoder has to know this
    // before it is opened.
    if ((parts.output->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        codec.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (const int opened = avcodec_open2(&codec, aac, nullptr); opened < 0) {
        return Error{libraryError("The AAC encoder could not start", opened)};
    }
    sound.stream->time_base = codec.time_base;
    // Copied after the opening, since only then has the encoder filled in its setup data.
    if (const int copied = avcodec_parameters_from_context(sound.stream->codecpar, &codec); copied < 0) {
        return Error{libraryError("The movie's sound track could not be set up", copied)};
    }
    sound.frame->format = codec.sample_fmt;
    sound.frame->sample_rate = codec.sample_rate;
    // frame_size is known only once the encoder is open.
    sound.frame->nb_samples = codec.frame_size;
    av_channel_layout_copy(&sound.frame->ch_layout, &codec.ch_layout);
    // The buffer is sized from the format, sample count and channel layout, so these are set
    // first.
    if (const int buffered = av_frame_get_buffer(sound.frame.get(), 0); buffered < 0) {
        return Error{libraryError("No sound frame to encode into", buffered)};
    }
    SwrContext* resampler = nullptr;
    if (swr_alloc_set_opts2(&resampler, &codec.ch_layout, codec.sample_fmt, codec.sample_rate,
                            &codec.ch_layout, AV_SAMPLE_FMT_FLT, codec.sample_rate, 0, nullptr) < 0 ||
        swr_init(resampler) < 0) {
        // Covers the failure of either call: swr_free accepts a null context, and no owner holds
        // the resampler yet.
        swr_free(&resampler);
        return Error{"The sound cannot be converted for the encoder."};
    }
    sound.resampler.reset(resampler);
    return {};
}

} // namespace

Result<std::unique_ptr<MovieEncoder>> openLibavMovieEncoder(const std::filesystem::path& file, int pixelWidth,
                                                            int pixelHeight) {
    silenceLibraryLog();
    // 4:2:0 sampling needs even sides.
    const int width = pixelWidth - pixelWidth % 2;
    // 641 by 481 becomes 640 by 480. A side of 1 becomes 0 and is refused below, as are negative
    // sides.
    const int height = pixelHeight - pixelHeight % 2;
    if (width < 2 || height < 2) {
        return Error{"A movie needs at least two pixels each way."};
    }
    const AVCodec* h264 = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (h264 == nullptr) {
        return Error{"No H.264 encoder is installed."};
    }

    EncoderParts parts;
    parts.sourceWidth = pixelWidth;
    parts.sourceHeight = pixelHeight;
    AVFormatContext* rawOutput = nullptr;
    // The format is named outright, so the file's extension plays no part.
    if (const int made = avformat_alloc_output_context2(&rawOutput, nullptr, "mp4", nullptr); made < 0) {
        return Error{libraryError("No MP4 file can be made", made)};
    }
    parts.output.reset(rawOutput);

    parts.codec.reset(avcodec_alloc_context3(h264));
    parts.frame.reset(av_frame_alloc());
    parts.packet.reset(av_packet_alloc());
    parts.stream = avformat_new_stream(parts.output.get(), nullptr);
    if (!parts.codec || !parts.frame || !parts.packet || parts.stream == nullptr) {
        return Error{"Out of memory for the movie."};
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
    // The results are not checked: these are x264's options, and an H.264 encoder without them
    // still starts, with its own defaults.
    av_opt_set(codec.priv_data, "tune", "zerolatency", 0);
    if (const int opened = avcodec_open2(&codec, h264, nullptr); opened < 0) {
        return Error{libraryError("The H.264 encoder could not start", opened)};
    }
    parts.stream->time_base = kMillisecond;
    if (const int copied = avcodec_parameters_from_context(parts.stream->codecpar, &codec); copied < 0) {
        return Error{libraryError("The movie's stream could not be set up", copied)};
    }

    parts.frame->format = codec.pix_fmt;
    parts.frame->width = width;
    parts.frame->height = height;
    if (const int buffered = av_frame_get_buffer(parts.frame.get(), 0); buffered < 0) {
        return Error{libraryError("No frame to encode into", buffered)};
    }
    // Both sizes are the even one, so nothing is scaled and only the pixel format changes. RGB32
    // means 0xAARRGGBB in the machine's own byte order, which fits the 32-bit pixels given.
    parts.scaler.reset(sws_getContext(width, height, AV_PIX_FMT_RGB32, width, height, codec.pix_fmt,
                                      SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!parts.scaler) {
        return Error{"The frames cannot be converted for the encoder."};
    }

    TRY(openSoundTrack(parts));

    // The "file:" protocol keeps a name with a colon from being read as another protocol.
    const std::string address = "file:" + file.string();
    // The file is made after the encoders and converters are ready, so a missing encoder leaves
    // nothing on disk.
    if (const int opened = avio_open(&parts.output->pb, address.c_str(), AVIO_FLAG_WRITE); opened < 0) {
        return Error{libraryError("The movie file could not be made", opened)};
    }
    if (const int written = avformat_write_header(parts.output.get(), nullptr); written < 0) {
        return Error{libraryError("The movie file could not be started", written)};
    }
    return std::unique_ptr<MovieEncoder>(std::make_unique<LibavMovieEncoder>(std::move(parts)));
}

} // namespace platform::av
