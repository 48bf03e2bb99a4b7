#include "platform/net/internal/DownloadFile.h"

#include "platform/core/ExclusiveRename.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <system_error>
#include <unistd.h>

namespace platform::net {

namespace {

Error fileErrorAt(const std::filesystem::path& path, std::string_view what, int errorNumber) {
    return httpError::fileError("The file \"" + path.filename().string() + "\" could not be " +
                                std::string(what) + ": " + std::strerror(errorNumber) + ".");
}

} // namespace

DownloadFile::DownloadFile(DownloadDestination destination, std::filesystem::path temporary,
                           std::FILE* stream)
    : destination_(std::move(destination)), temporary_(std::move(temporary)), stream_(stream) {}

DownloadFile::~DownloadFile() {
    discard();
}

Result<std::unique_ptr<DownloadFile>> DownloadFile::create(const DownloadDestination& destination) {
    const std::filesystem::path& target = destination.file;
    if (target.filename().empty()) {
        return httpError::fileError("The download has no file name to be saved under.");
    }
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    if (destination.createIntermediateDirectories) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            return fileErrorAt(folder, "created", error.value());
        }
    }
    // The temporary file lives in the destination's folder so that the final rename never
    // crosses a file system. open() rather than mkstemp() so that the file gets the usual
    // permissions under the umask.
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::filesystem::path temporary =
            folder / ("." + target.filename().string() + ".download-" + std::to_string(random()));
        const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return fileErrorAt(target, "created", errno);
        }
        std::FILE* stream = ::fdopen(descriptor, "wb");
        if (stream == nullptr) {
            const int error = errno;
            ::close(descriptor);
            ::unlink(temporary.c_str());
            return fileErrorAt(target, "created", error);
        }
        return std::unique_ptr<DownloadFile>(new DownloadFile(destination, temporary, stream));
    }
    return fileErrorAt(target, "created", EEXIST);
}

bool DownloadFile::write(const char* bytes, std::size_t count) {
    if (stream_ == nullptr || writeError_ != 0) {
        return false;
    }
    errno = 0;
    if (std::fwrite(bytes, 1, count, stream_) != count) {
        writeError_ = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

Result<void> DownloadFile::written() const {
    if (writeError_ == 0) {
        return {};
    }
    return fileErrorAt(destination_.file, "written", writeError_);
}

Result<void> DownloadFile::placeDownload() {
    if (stream_ == nullptr) {
        return httpError::fileError("The download was already placed.");
    }
    int failure = writeError_;
    if (std::fclose(stream_) != 0 && failure == 0) {
        failure = errno != 0 ? errno : EIO;
    }
    stream_ = nullptr;
    if (failure != 0) {
        discard();
        return fileErrorAt(destination_.file, "written", failure);
    }
    if (!destination_.removePreviousFile) {
        // Checked and moved in one step, so that a file another process puts there meanwhile
        // is never replaced.
        const Result<bool> placed = renameUnlessTaken(temporary_, destination_.file);
        if (!placed || !*placed) {
            discard();
            return placed ? httpError::fileError("The file \"" + destination_.file.filename().string() +
                                                 "\" already exists.")
                          : httpError::fileError(placed.error().message());
        }
        temporary_.clear();
        return {};
    }
    // rename() replaces a previous file in one step: it is never missing half-way.
    if (::rename(temporary_.c_str(), destination_.file.c_str()) != 0) {
        const int renameError = errno;
        discard();
        return fileErrorAt(destination_.file, "moved into place", renameError);
    }
    temporary_.clear();
    return {};
}

void DownloadFile::discard() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

} // namespace platform::net
