#pragma once

#include "platform/net/DownloadDestination.h"
#include "platform/net/HttpError.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

namespace platform::net {

// The temporary file a download is written to. It is removed unless placeDownload() has moved
// it to the destination.
class DownloadFile {
public:
    static Result<std::unique_ptr<DownloadFile>> create(const DownloadDestination& destination);
    ~DownloadFile();
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;

    bool write(const char* bytes, std::size_t count);
    // Fails with why the last write failed, if one did.
    Result<void> written() const;
    // Moves the complete file to the destination; on failure the temporary file goes.
    Result<void> placeDownload();

    const DownloadDestination& destination() const { return destination_; }

private:
    DownloadFile(DownloadDestination destination, std::filesystem::path temporary, std::FILE* stream);
    void discard();

    DownloadDestination destination_;
    std::filesystem::path temporary_;
    std::FILE* stream_;
    int writeError_ = 0;
};

} // namespace platform::net
