#include "platform/zip/ZipArchive.h"

#include <array>
#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>
#include <minizip/zip.h>
#include <string>

namespace platform::zip {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t zip64Threshold = 0xffffffffULL;
constexpr unsigned long msDosFolderAttribute = 0x10;

struct ArchiveWriter {
    zipFile file = nullptr;
    int method = 0;
    int level = 0;
    ~ArchiveWriter() {
        if (file != nullptr) {
            zipClose(file, nullptr);
        }
    }
};

zip_fileinfo entryInfo(const fs::path& path, bool isFolder) {
    zip_fileinfo info{};
    std::error_code error;
    const auto modified = fs::last_write_time(path, error);
    const std::time_t seconds = error ? std::time(nullptr)
                                      : std::chrono::system_clock::to_time_t(
                                            std::chrono::time_point_cast<std::chrono::system_clock::duration>(
                                                std::chrono::file_clock::to_sys(modified)));
    std::tm local{};
    localtime_r(&seconds, &local);
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    info.external_fa = isFolder ? msDosFolderAttribute : 0;
    return info;
}

Result<void> addFolder(ArchiveWriter& writer, const fs::path& path, const std::string& name) {
    const zip_fileinfo info = entryInfo(path, true);
    if (zipOpenNewFileInZip64(writer.file, (name + "/").c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0,
                              0) != ZIP_OK ||
        zipCloseFileInZip(writer.file) != ZIP_OK) {
        return Error{"The folder " + name + " cannot be added to the archive."};
    }
    return {};
}

Result<void> addFile(ArchiveWriter& writer, const fs::path& path, const std::string& name) {
    std::error_code error;
    const std::uint64_t size = fs::file_size(path, error);
    std::ifstream in(path, std::ios::binary);
    if (error || !in) {
        return Error{"The file " + path.string() + " cannot be read."};
    }
    const zip_fileinfo info = entryInfo(path, false);
    if (zipOpenNewFileInZip64(writer.file, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                              writer.method, writer.level, size >= zip64Threshold ? 1 : 0) != ZIP_OK) {
        return Error{"The file " + name + " cannot be added to the archive."};
    }
    std::array<char, 256 * 1024> buffer{};
    while (in) {
        in.read(buffer.data(), buffer.size());
        const auto count = static_cast<unsigned>(in.gcount());
        if (count > 0 && zipWriteInFileInZip(writer.file, buffer.data(), count) != ZIP_OK) {
            zipCloseFileInZip(writer.file);
            return Error{"The file " + name + " cannot be written to the archive."};
        }
    }
    if (in.bad() || zipCloseFileInZip(writer.file) != ZIP_OK) {
        return Error{"The file " + name + " cannot be written to the archive."};
    }
    return {};
}

Result<void> addEntry(ArchiveWriter& writer, const fs::path& path, const std::string& name) {
    std::error_code error;
    const auto status = fs::symlink_status(path, error);
    if (error) {
        return Error{"The item " + path.string() + " cannot be read: " + error.message()};
    }
    if (fs::is_symlink(status)) {
        // A link could reach anything on the machine; it is left out of what goes to others.
        return {};
    }
    if (!fs::is_directory(status)) {
        return addFile(writer, path, name);
    }
    TRY(addFolder(writer, path, name));
    for (const auto& item : fs::directory_iterator(path, error)) {
        TRY(addEntry(writer, item.path(), name + "/" + item.path().filename().string()));
    }
    if (error) {
        return Error{"The folder " + path.string() + " cannot be listed: " + error.message()};
    }
    return {};
}

} // namespace

Result<void> packEntries(const std::vector<fs::path>& entries, const fs::path& archive,
                         int compressionLevel) {
    const fs::path temporary = archive.parent_path() / ("." + archive.filename().string() + ".packing");
    Result<void> packed;
    {
        ArchiveWriter writer;
        writer.method = compressionLevel == 0 ? 0 : Z_DEFLATED;
        writer.level = compressionLevel;
        writer.file = zipOpen64(temporary.c_str(), APPEND_STATUS_CREATE);
        if (writer.file == nullptr) {
            return Error{"The archive " + archive.string() + " cannot be created."};
        }
        for (const auto& entry : entries) {
            packed = addEntry(writer, entry, entry.filename().string());
            if (!packed) {
                break;
            }
        }
        const int closed = zipClose(writer.file, nullptr);
        writer.file = nullptr;
        if (packed && closed != ZIP_OK) {
            packed = Error{"The archive " + archive.string() + " cannot be finished."};
        }
    }
    std::error_code error;
    if (packed) {
        fs::rename(temporary, archive, error);
        if (error) {
            packed = Error{"The archive " + archive.string() + " cannot be put in place: " + error.message()};
        }
    }
    fs::remove(temporary, error);
    return packed;
}

} // namespace platform::zip
