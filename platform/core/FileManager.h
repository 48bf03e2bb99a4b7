#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// The platform's file errors carry the Cocoa codes that callers test.
namespace fileErrorCode {
inline constexpr int noSuchFile = 4;
inline constexpr int readUnknown = 256;
inline constexpr int readNoSuchFile = 260;
inline constexpr int writeUnknown = 512;
inline constexpr int writeFileExists = 516;
} // namespace fileErrorCode

struct FileError {
    int code = fileErrorCode::writeUnknown;
    std::string message;

    // The error's text form, as printed after a failure.
    std::string description() const;
};

template <class T> using FileResult = std::variant<T, FileError>;

// The file operations of the platform's file manager. Unlike a plain rename, moving or copying
// onto an existing item fails with `writeFileExists` and leaves both items as they were.
namespace files {

std::optional<FileError> moveItem(const std::filesystem::path& from, const std::filesystem::path& to);
std::optional<FileError> copyItem(const std::filesystem::path& from, const std::filesystem::path& to);
// A file, or a folder with everything in it.
std::optional<FileError> removeItem(const std::filesystem::path& path);
// Without missing parent folders.
std::optional<FileError> createDirectory(const std::filesystem::path& path);
// The folder's direct entries by name, hidden ones included, in the file system's order.
FileResult<std::vector<std::string>> contentsOfDirectory(const std::filesystem::path& folder);
bool itemExists(const std::filesystem::path& path);

} // namespace files
} // namespace platform
