#include "platform/av/libav/MovieProbe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace platform::av {

bool isCompatibleMovieForLibav(const std::filesystem::path& file) {
    av_log_set_level(AV_LOG_QUIET);
    AVDictionary* options = nullptr;
    // The QuickTime family alone: its demuxer opens no other file or address.
    av_dict_set(&options, "format_whitelist", "mov,mp4,m4a,3gp,3g2,mj2", 0);
    AVFormatContext* context = nullptr;
    const int opened = avformat_open_input(&context, file.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) {
        return false;
    }
    bool compatible = false;
    if (avformat_find_stream_info(context, nullptr) >= 0) {
        const int stream = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        compatible = stream >= 0 &&
                     avcodec_find_decoder(context->streams[stream]->codecpar->codec_id) != nullptr &&
                     context->streams[stream]->codecpar->width > 0;
    }
    avformat_close_input(&context);
    return compatible;
}

} // namespace platform::av
