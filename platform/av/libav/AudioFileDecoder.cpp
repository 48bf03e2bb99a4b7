#include "platform/av/libav/AudioFileDecoder.h"

#include "platform/av/libav/LibavInput.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace platform::av {
namespace {

// Demuxers of plain sound files; nothing that can point at other resources.
constexpr const char* kAllowedFormats = "wav,mp3,aac,ogg,flac,mov,matroska,aiff,caf,w64,au";
constexpr int kMaxChannels = 8;

float sampleAsFloat(const std::uint8_t* bytes, AVSampleFormat packedFormat) {
    switch (packedFormat) {
    case AV_SAMPLE_FMT_U8:
        return (static_cast<float>(*bytes) - 128.0f) / 128.0f;
    case AV_SAMPLE_FMT_S16: {
        std::int16_t value;
        std::memcpy(&value, bytes, sizeof value);
        return static_cast<float>(value) / 32768.0f;
    }
    case AV_SAMPLE_FMT_S32: {
        std::int32_t value;
        std::memcpy(&value, bytes, sizeof value);
        return static_cast<float>(static_cast<double>(value) / 2147483648.0);
    }
    case AV_SAMPLE_FMT_S64: {
        std::int64_t value;
        std::memcpy(&value, bytes, sizeof value);
        return static_cast<float>(static_cast<double>(value) / 9223372036854775808.0);
    }
    case AV_SAMPLE_FMT_FLT: {
        float value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    case AV_SAMPLE_FMT_DBL: {
        double value;
        std::memcpy(&value, bytes, sizeof value);
        return static_cast<float>(value);
    }
    default:
        return 0;
    }
}

class Decoder {
public:
    Decoder(int channels, bool keepSamples) : channels_(channels), keepSamples_(keepSamples) {}

    // False when the samples would pass the memory budget.
    bool take(const AVFrame& frame) {
        const auto frames = static_cast<std::size_t>(std::max(frame.nb_samples, 0));
        framesDecoded_ += frames;
        if (!keepSamples_) {
            return true;
        }
        const auto format = static_cast<AVSampleFormat>(frame.format);
        const AVSampleFormat packed = av_get_packed_sample_fmt(format);
        const bool planar = av_sample_fmt_is_planar(format) != 0;
        const int bytesPerSample = av_get_bytes_per_sample(format);
        if (bytesPerSample <= 0 || frame.ch_layout.nb_channels != channels_) {
            return false;
        }
        const std::size_t wanted =
            (samples_.size() + frames * static_cast<std::size_t>(channels_)) * sizeof(float);
        if (wanted > kMaxDecodedSampleBytes) {
            return false;
        }
        const auto size = static_cast<std::size_t>(bytesPerSample);
        const auto channelCount = static_cast<std::size_t>(channels_);
        for (std::size_t index = 0; index < frames; ++index) {
            for (std::size_t channel = 0; channel < channelCount; ++channel) {
                const std::uint8_t* bytes =
                    planar ? frame.extended_data[channel] + index * size
                           : frame.extended_data[0] + (index * channelCount + channel) * size;
                samples_.push_back(sampleAsFloat(bytes, packed));
            }
        }
        return true;
    }

    std::size_t framesDecoded() const { return framesDecoded_; }
    std::vector<float> takeSamples() { return std::move(samples_); }

private:
    int channels_;
    bool keepSamples_;
    std::size_t framesDecoded_ = 0;
    std::vector<float> samples_;
};

} // namespace

Result<DecodedAudio> decodeAudioWithLibav(const std::filesystem::path& file, bool keepSamples) {
    const Error unreadable{"The file holds no sound that can be read."};
    const FormatOwner format = openLocalInput(file, kAllowedFormats);
    if (!format) {
        return unreadable;
    }
    int streamIndex = -1;
    const CodecContextOwner context = openBestDecoder(*format, AVMEDIA_TYPE_AUDIO, streamIndex);
    if (streamIndex < 0) {
        return Error{kNoSoundTrackMessage};
    }
    if (!context) {
        return unreadable;
    }
    const int channels = context->ch_layout.nb_channels;
    const int sampleRate = context->sample_rate;
    if (channels <= 0 || channels > kMaxChannels || sampleRate <= 0) {
        return unreadable;
    }

    PacketOwner packet(av_packet_alloc());
    FrameOwner frame(av_frame_alloc());
    if (!packet || !frame) {
        return unreadable;
    }
    Decoder decoder(channels, keepSamples);
    const auto drain = [&]() -> bool {
        while (avcodec_receive_frame(context.get(), frame.get()) == 0) {
            const bool taken = decoder.take(*frame);
            av_frame_unref(frame.get());
            if (!taken) {
                return false;
            }
        }
        return true;
    };
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        const bool ours = packet->stream_index == streamIndex;
        // A damaged packet is skipped, as players do; the sound is refused only when nothing decodes.
        const bool sent = ours && avcodec_send_packet(context.get(), packet.get()) == 0;
        av_packet_unref(packet.get());
        if (sent && !drain()) {
            return Error{"The sound is too long to hold."};
        }
    }
    avcodec_send_packet(context.get(), nullptr);
    if (!drain()) {
        return Error{"The sound is too long to hold."};
    }
    if (decoder.framesDecoded() == 0) {
        return unreadable;
    }
    DecodedAudio audio;
    audio.sampleRate = sampleRate;
    audio.channels = channels;
    audio.duration = static_cast<double>(decoder.framesDecoded()) / sampleRate;
    audio.samples = decoder.takeSamples();
    return audio;
}

} // namespace platform::av
