#include "platform/core/Ascii.h"
#include "platform/zip/ZipArchive.h"

#include <array>
#include <fstream>
#include <memory>
#include <minizip/unzip.h>
#include <string>
#include <sys/stat.h>

namespace platform::zip {
namespace {

namespace fs = std::filesystem;

constexpr unsigned long unixHost = 3;
constexpr unsigned long encryptedFlag = 1;

struct ArchiveCloser {
    void operator()(void* file) const { unzClose(file); }
};
using ArchiveHandle = std::unique_ptr<void, ArchiveCloser>;

struct Entry {
    std::string name;
    unz_file_info64 info{};
    bool isFolder() const { return !name.empty() && name.back() == '/'; }
};

// Why an entry may not be unpacked, if it may not.
Result<void> checkName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        return Error{"an entry has an absolute or unusable name"};
    }
    if (name.size() >= 2 && name[1] == ':' && isAsciiAlpha(name[0])) {
        return Error{"an entry names a drive"};
    }
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0) {
            return Error{"an entry points outside the archive's folder"};
        }
        start = end + 1;
    }
    return {};
}

bool isLink(const unz_file_info64& info) {
    return (info.version >> 8) == unixHost && ((info.external_fa >> 16) & S_IFMT) == S_IFLNK;
}

Result<void> checkEntry(const Entry& entry, const ExtractionLimits& limits) {
    TRY(checkName(entry.name));
    if (isLink(entry.info)) {
        return Error{"an entry is a link"};
    }
    if (entry.info.flag & encryptedFlag) {
        return Error{"an entry is encrypted"};
    }
    const double compressed = static_cast<double>(std::max<std::uint64_t>(entry.info.compressed_size, 1));
    if (static_cast<double>(entry.info.uncompressed_size) / compressed > limits.maximumCompressionRatio) {
        return Error{"an entry is compressed beyond the allowed ratio"};
    }
    return {};
}

// The central directory, checked whole before anything is written.
Result<std::vector<Entry>> readDirectory(unzFile archive, const ExtractionLimits& limits) {
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(archive, &global) != UNZ_OK) {
        return Error{"The archive's directory cannot be read."};
    }
    if (global.number_entry > limits.maximumEntries) {
        return Error{"The archive holds more entries than allowed."};
    }
    std::vector<Entry> entries;
    std::uint64_t total = 0;
    for (int status = unzGoToFirstFile(archive); status != UNZ_END_OF_LIST_OF_FILE;
         status = unzGoToNextFile(archive)) {
        if (status != UNZ_OK) {
            return Error{"The archive's directory is damaged."};
        }
        Entry entry;
        std::array<char, 4096> name{};
        if (unzGetCurrentFileInfo64(archive, &entry.info, name.data(), name.size(), nullptr, 0, nullptr, 0) !=
                UNZ_OK ||
            entry.info.size_filename >= name.size()) {
            return Error{"The archive's directory is damaged."};
        }
        entry.name.assign(name.data(), entry.info.size_filename);
        if (const Result<void> checked = checkEntry(entry, limits); !checked) {
            return Error{"The archive was refused: " + checked.error().message() + " (" + entry.name + ")."};
        }
        total += entry.info.uncompressed_size;
        if (total > limits.maximumTotalBytes || entries.size() >= limits.maximumEntries) {
            return Error{"The archive unpacks to more than allowed."};
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Copies the current entry's bytes out, never more than its directory record announced, and
// lets minizip check the CRC at the end.
Result<void> extractEntry(unzFile archive, const Entry& entry, const fs::path& target) {
    if (unzOpenCurrentFile(archive) != UNZ_OK) {
        return Error{"The entry " + entry.name + " cannot be opened."};
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    std::array<char, 256 * 1024> buffer{};
    std::uint64_t written = 0;
    int read = 0;
    while ((read = unzReadCurrentFile(archive, buffer.data(), buffer.size())) > 0) {
        written += static_cast<std::uint64_t>(read);
        if (written > entry.info.uncompressed_size) {
            unzCloseCurrentFile(archive);
            return Error{"The entry " + entry.name + " is larger than the archive says."};
        }
        out.write(buffer.data(), read);
    }
    const int closed = unzCloseCurrentFile(archive);
    out.close();
    if (read < 0 || written != entry.info.uncompressed_size) {
        return Error{"The entry " + entry.name + " is truncated or corrupt."};
    }
    if (closed == UNZ_CRCERROR) {
        return Error{"The entry " + entry.name + " fails its CRC check."};
    }
    if (closed != UNZ_OK || !out) {
        return Error{"The entry " + entry.name + " could not be written."};
    }
    return {};
}

Result<void> extractInto(unzFile archive, const std::vector<Entry>& entries, const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        return Error{"The folder " + folder.string() + " cannot be made: " + error.message()};
    }
    int status = unzGoToFirstFile(archive);
    for (const Entry& entry : entries) {
        if (status != UNZ_OK) {
            return Error{"The archive's directory is damaged."};
        }
        const fs::path target = folder / fs::path(entry.name).relative_path();
        fs::create_directories(entry.isFolder() ? target : target.parent_path(), error);
        if (error) {
            return Error{"The folder for " + entry.name + " cannot be made: " + error.message()};
        }
        if (!entry.isFolder()) {
            TRY(extractEntry(archive, entry, target));
        }
        status = unzGoToNextFile(archive);
    }
    return {};
}

// Moves what was unpacked into the destination, replacing files and merging folders.
Result<void> moveInto(const fs::path& source, const fs::path& destination) {
    std::error_code error;
    if (!fs::exists(destination, error)) {
        fs::rename(source, destination, error);
        return error ? Result<void>(Error{"Unpacked files cannot be moved: " + error.message()})
                     : Result<void>();
    }
    for (const auto& item : fs::directory_iterator(source)) {
        const fs::path target = destination / item.path().filename();
        if (item.is_directory() && fs::is_directory(target, error)) {
            TRY(moveInto(item.path(), target));
            continue;
        }
        fs::remove_all(target, error);
        fs::rename(item.path(), target, error);
        if (error) {
            return Error{"Unpacked files cannot be moved: " + error.message()};
        }
    }
    return {};
}

} // namespace

Result<void> extractAll(const fs::path& archivePath, const fs::path& destinationFolder,
                        const ExtractionLimits& limits) {
    const fs::path destination =
        destinationFolder.has_filename() ? destinationFolder : destinationFolder.parent_path();
    const ArchiveHandle archive(unzOpen64(archivePath.c_str()));
    if (archive == nullptr) {
        return Error{"The file " + archivePath.filename().string() + " is not a zip archive."};
    }
    const std::vector<Entry> entries = TRY(readDirectory(archive.get(), limits));
    const fs::path staging =
        destination.parent_path() / ("." + destination.filename().string() + ".unpacking");
    std::error_code error;
    fs::remove_all(staging, error);
    Result<void> unpacked = extractInto(archive.get(), entries, staging);
    if (unpacked) {
        unpacked = moveInto(staging, destination);
    }
    fs::remove_all(staging, error);
    return unpacked;
}

} // namespace platform::zip
