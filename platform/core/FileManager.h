#pragma once

#include "platform/core/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// The platform's file errors carry the Cocoa codes that callers test.
enum class FileErrorCode {
    noSuchFile = 4,
    readUnknown = 256,
    readNoSuchFile = 260,
    writeUnknown = 512,
    writeFileExists = 516,
};
template <> inline constexpr ErrorDomain errorDomainOf<FileErrorCode> = ErrorDomain::file;

// A file error's text form, as printed after a failure: its code and message.
std::string fileErrorDescription(const Error& error);

// The file operations of the platform's file manager. Unlike a plain rename, moving or copying
// onto an existing item fails with `writeFileExists` and leaves both items as they were.
namespace files {

Result<void> moveItem(const std::filesystem::path& from, const std::filesystem::path& to);
Result<void> copyItem(const std::filesystem::path& from, const std::filesystem::path& to);
// A file, or a folder with everything in it.
Result<void> removeItem(const std::filesystem::path& path);
// Without missing parent folders.
Result<void> createDirectory(const std::filesystem::path& path);
// The folder's direct entries by name, hidden ones included, in the file system's order.
Result<std::vector<std::string>> contentsOfDirectory(const std::filesystem::path& folder);
bool itemExists(const std::filesystem::path& path);

} // namespace files
} // namespace platform
