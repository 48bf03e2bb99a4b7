#include "platform/core/FileManager.h"

#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

FileError errorFor(const std::error_code& error, int fallbackCode, const fs::path& path) {
    const int code = error == std::errc::no_such_file_or_directory ? fileErrorCode::noSuchFile
                     : error == std::errc::file_exists             ? fileErrorCode::writeFileExists
                                                                   : fallbackCode;
    return {code, "\"" + path.filename().string() + "\": " + error.message()};
}

FileError existsError(const fs::path& to) {
    return {fileErrorCode::writeFileExists,
            "\"" + to.filename().string() +
                "\" couldn't be written because an item with the same name already exists."};
}

} // namespace

std::string FileError::description() const {
    return "Error Domain=NSCocoaErrorDomain Code=" + std::to_string(code) + " \"" + message + "\"";
}

namespace files {

bool itemExists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

std::optional<FileError> moveItem(const fs::path& from, const fs::path& to) {
    if (!itemExists(from)) {
        return FileError{fileErrorCode::noSuchFile, "\"" + from.filename().string() + "\" doesn't exist."};
    }
    if (itemExists(to)) {
        return existsError(to);
    }
    std::error_code error;
    fs::rename(from, to, error);
    if (error) {
        return errorFor(error, fileErrorCode::writeUnknown, from);
    }
    return std::nullopt;
}

std::optional<FileError> copyItem(const fs::path& from, const fs::path& to) {
    if (itemExists(to)) {
        return existsError(to);
    }
    std::error_code error;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error) {
        return errorFor(error, fileErrorCode::writeUnknown, from);
    }
    return std::nullopt;
}

std::optional<FileError> removeItem(const fs::path& path) {
    if (!itemExists(path)) {
        return FileError{fileErrorCode::noSuchFile, "\"" + path.filename().string() + "\" doesn't exist."};
    }
    std::error_code error;
    fs::remove_all(path, error);
    if (error) {
        return errorFor(error, fileErrorCode::writeUnknown, path);
    }
    return std::nullopt;
}

std::optional<FileError> createDirectory(const fs::path& path) {
    if (itemExists(path)) {
        return existsError(path);
    }
    std::error_code error;
    fs::create_directory(path, error);
    if (error) {
        return errorFor(error, fileErrorCode::writeUnknown, path);
    }
    return std::nullopt;
}

FileResult<std::vector<std::string>> contentsOfDirectory(const fs::path& folder) {
    std::error_code error;
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    if (error) {
        return errorFor(error, fileErrorCode::readUnknown, folder);
    }
    return names;
}

} // namespace files
} // namespace platform
