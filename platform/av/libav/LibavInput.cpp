/*
 * Opens a media file and then a decoder for one of its streams: openLocalInput gives the demuxer
 * context that openBestDecoder searches. Both hand back owners, so an early return frees whatever
 * was already made.
 */
#include "platform/av/libav/LibavInput.h"

namespace platform::av {

FormatOwner openLocalInput(const std::filesystem::path& file, const char* allowedFormats) {
    silenceLibraryLog();
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", allowedFormats, 0);
    AVFormatContext* rawFormat = nullptr;
    const int opened = avformat_open_input(&rawFormat, file.c_str(), nullptr, &options);
    // The library leaves the options it did not use in the dictionary, so it is freed on success
    // and failure alike.
    av_dict_free(&options);
    if (opened < 0) {
        return nullptr;
    }
    // Ownership starts only here, because a failed avformat_open_input has already freed the
    // context.
    FormatOwner format(rawFormat);
    if (avformat_find_stream_info(format.get(), nullptr) < 0) {
        return nullptr;
    }
    return format;
}

CodecContextOwner openBestDecoder(AVFormatContext& format, AVMediaType type, int& streamIndex) {
    const AVCodec* codec = nullptr;
    streamIndex = av_find_best_stream(&format, type, -1, -1, &codec, 0);
    if (streamIndex < 0 || codec == nullptr) {
        return nullptr;
    }
    CodecContextOwner context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), format.streams[streamIndex]->codecpar) < 0 ||
        avcodec_open2(context.get(), codec, nullptr) < 0) {
        return nullptr;
    }
    return context;
}

} // namespace platform::av
