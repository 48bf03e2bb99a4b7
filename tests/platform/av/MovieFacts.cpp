/*
 * Reads a movie back through the FFmpeg libraries, so that tests can check a written file without
 * the code that wrote it. One routine opens the file, picks a stream and decodes it to the end;
 * the video and sound readers each pass it two callbacks, one for the stream's parameters and one
 * for its frames. The parameters come first, and the sound reader depends on that, as it needs the
 * sample rate to place samples in time.
 */
#include "tests/platform/av/MovieFacts.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace testsupport {
namespace {

// Decodes the file's best stream of `type`, handing its parameters to `described` first and then
// every decoded frame to `decoded`; false when the file has no such stream.
bool decodeBestStream(const std::filesystem::path& file, AVMediaType type,
                      const std::function<void(const AVStream&)>& described,
                      const std::function<void(const AVFrame&)>& decoded) {
    // Must be null, which tells the open call to allocate the context. That call also frees it on
    // failure, so the early return has nothing to close.
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0) {
        ADD_FAILURE() << "cannot open " << file;
        return false;
    }
    avformat_find_stream_info(format, nullptr);
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(format, type, -1, -1, &codec, 0);
    if (index < 0) {
        avformat_close_input(&format);
        return false;
    }
    const AVStream* stream = format->streams[index];
    described(*stream);
    AVCodecContext* decoder = avcodec_alloc_context3(codec);
    // Carries over the codec's setup data, which an MP4 keeps in its header and not in the
    // packets; H.264 and AAC cannot be decoded without it.
    avcodec_parameters_to_context(decoder, stream->codecpar);
    avcodec_open2(decoder, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // A packet may yield no frame, one or several, so frames are taken until the decoder asks for
    // more input or reports its end.
    const auto drain = [&] {
        while (avcodec_receive_frame(decoder, frame) == 0) {
            decoded(*frame);
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index) {
            avcodec_send_packet(decoder, packet);
            drain();
        }
        av_packet_unref(packet);
    }
    // An empty packet marks the end of the stream and releases the frames the decoder still holds
    // back for reordering. Without it the last ones would be missing from the count.
    avcodec_send_packet(decoder, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
    return true;
}

double secondsOf(const AVStream& stream) {
    return static_cast<double>(stream.duration) * av_q2d(stream.time_base);
}

} // namespace

MovieFacts readMovie(const std::filesystem::path& file) {
    MovieFacts facts;
    const bool found = decodeBestStream(
        file, AVMEDIA_TYPE_VIDEO,
        [&](const AVStream& stream) {
            facts.codec = avcodec_get_name(stream.codecpar->codec_id);
            facts.width = stream.codecpar->width;
            facts.height = stream.codecpar->height;
            facts.seconds = secondsOf(stream);
        },
        [&](const AVFrame& frame) {
            // Plane 0 holds the luma. Rows are stepped by their stored length, which may exceed
            // the width because of padding.
            long sum = 0;
            for (int y = 0; y < frame.height; ++y) {
                for (int x = 0; x < frame.width; ++x) {
                    sum += frame.data[0][y * frame.linesize[0] + x];
                }
            }
            facts.meanLuma.push_back(static_cast<int>(sum / (frame.width * frame.height)));
            ++facts.frames;
        });
    EXPECT_TRUE(found) << "no video stream in " << file;
    return facts;
}

SoundFacts readSound(const std::filesystem::path& file) {
    SoundFacts facts;
    std::int64_t decodedFrames = 0;
    decodeBestStream(
        file, AVMEDIA_TYPE_AUDIO,
        [&](const AVStream& stream) {
            facts.codec = avcodec_get_name(stream.codecpar->codec_id);
            facts.sampleRate = stream.codecpar->sample_rate;
            facts.seconds = secondsOf(stream);
        },
        [&](const AVFrame& frame) {
            EXPECT_EQ(frame.format, AV_SAMPLE_FMT_FLTP);
            const std::int64_t framesPerTenth = std::max(1, facts.sampleRate / 10);
            for (int i = 0; i < frame.nb_samples; ++i) {
                // Counts on across decoded frames, as one may straddle two tenths. At 48000 a
                // second, sample 4799 falls in tenth 0 and sample 4800 in tenth 1.
                const auto tenth = static_cast<std::size_t>((decodedFrames + i) / framesPerTenth);
                if (facts.loudestByTenth.size() <= tenth) {
                    facts.loudestByTenth.resize(tenth + 1, 0.0F);
                }
                for (int channel = 0; channel < frame.ch_layout.nb_channels; ++channel) {
                    // The format is planar, so each channel has its own array, indexed by sample
                    // alone.
                    const float magnitude =
                        std::abs(reinterpret_cast<const float*>(frame.extended_data[channel])[i]);
                    facts.loudest = std::max(facts.loudest, magnitude);
                    facts.loudestByTenth[tenth] = std::max(facts.loudestByTenth[tenth], magnitude);
                }
            }
            decodedFrames += frame.nb_samples;
        });
    return facts;
}

} // namespace testsupport
