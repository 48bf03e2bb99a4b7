#include "platform/core/FileManager.h"

#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

Error errorFor(const std::error_code& error, FileErrorCode fallbackCode, const fs::path& path) {
    const FileErrorCode code = error == std::errc::no_such_file_or_directory ? FileErrorCode::noSuchFile
                               : error == std::errc::file_exists             ? FileErrorCode::writeFileExists
                                                                             : fallbackCode;
    return {code, "\"" + path.filename().string() + "\": " + error.message()};
}

Error existsError(const fs::path& to) {
    return {FileErrorCode::writeFileExists,
            "\"" + to.filename().string() +
                "\" couldn't be written because an item with the same name already exists."};
}

} // namespace

std::string fileErrorDescription(const Error& error) {
    return "Error Domain=NSCocoaErrorDomain Code=" + std::to_string(error.code()) + " \"" + error.message() +
           "\"";
}

namespace files {

bool itemExists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

Result<void> moveItem(const fs::path& from, const fs::path& to) {
    if (!itemExists(from)) {
        return Error{FileErrorCode::noSuchFile, "\"" + from.filename().string() + "\" doesn't exist."};
    }
    if (itemExists(to)) {
        return existsError(to);
    }
    std::error_code error;
    fs::rename(from, to, error);
    if (error) {
        return errorFor(error, FileErrorCode::writeUnknown, from);
    }
    return {};
}

Result<void> copyItem(const fs::path& from, const fs::path& to) {
    if (itemExists(to)) {
        return existsError(to);
    }
    std::error_code error;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    if (error) {
        return errorFor(error, FileErrorCode::writeUnknown, from);
    }
    return {};
}

Result<void> removeItem(const fs::path& path) {
    if (!itemExists(path)) {
        return Error{FileErrorCode::noSuchFile, "\"" + path.filename().string() + "\" doesn't exist."};
    }
    std::error_code error;
    fs::remove_all(path, error);
    if (error) {
        return errorFor(error, FileErrorCode::writeUnknown, path);
    }
    return {};
}

Result<void> createDirectory(const fs::path& path) {
    if (itemExists(path)) {
        return existsError(path);
    }
    std::error_code error;
    fs::create_directory(path, error);
    if (error) {
        return errorFor(error, FileErrorCode::writeUnknown, path);
    }
    return {};
}

Result<std::vector<std::string>> contentsOfDirectory(const fs::path& folder) {
    std::error_code error;
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    if (error) {
        return errorFor(error, FileErrorCode::readUnknown, folder);
    }
    return names;
}

} // namespace files
} // namespace platform
