#pragma once

#include "platform/av/libav/LibavOwners.h"

#include <filesystem>

namespace platform::av {

// Opens `file` with its stream information read, accepting only the listed demuxers and no
// protocol but the file itself; nullptr when that fails.
FormatOwner openLocalInput(const std::filesystem::path& file, const char* allowedFormats);

// A decoder for the best stream of `type`, opened; its stream index goes to `streamIndex`.
// nullptr when there is no such stream or no decoder for it.
CodecContextOwner openBestDecoder(AVFormatContext& format, AVMediaType type, int& streamIndex);

} // namespace platform::av
