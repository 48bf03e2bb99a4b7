#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <memory>

namespace platform::av {

// Owners of the libraries' objects, each freed by its own function.
struct FormatClose {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFree {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct PacketFree {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFree {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using FormatOwner = std::unique_ptr<AVFormatContext, FormatClose>;
using CodecContextOwner = std::unique_ptr<AVCodecContext, CodecFree>;
using PacketOwner = std::unique_ptr<AVPacket, PacketFree>;
using FrameOwner = std::unique_ptr<AVFrame, FrameFree>;

// The libraries print to the terminal by default; a run speaks only through its console lines.
void silenceLibraryLog();

} // namespace platform::av
