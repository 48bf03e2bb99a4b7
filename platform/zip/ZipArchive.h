#pragma once

#include "platform/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace platform::zip {

// What an archive from outside may unpack to. An archive that passes none of them is refused
// whole before it grows past them.
struct ExtractionLimits {
    std::uint64_t maximumTotalBytes = std::uint64_t{1} << 30;
    std::uint64_t maximumEntries = 100'000;
    // Uncompressed bytes per compressed byte, per entry.
    double maximumCompressionRatio = 200;
};

// Unpacks every entry of the archive into `destination`, creating it and the entries' folders
// and overwriting files that are already there. Nothing is written outside `destination`:
// entries named with "..", an absolute path, a drive or a backslash, links, encrypted entries,
// a bad CRC and an archive beyond the limits refuse the whole archive. Entries are first
// unpacked into a hidden folder beside the destination and moved into place only when all of
// them came out whole, so a refused or broken archive leaves `destination` as it was.
Result<void> extractAll(const std::filesystem::path& archive, const std::filesystem::path& destination,
                        const ExtractionLimits& limits = {});

// Writes a new archive at `archive` holding each of `entries` at its top level under its own
// name; a folder brings everything inside it, with paths relative to the folder that holds it.
// Entries are stored without compression when `compressionLevel` is 0, deflated otherwise. The
// archive is written to a temporary file and renamed into place, so a failure leaves no partial
// archive behind.
Result<void> packEntries(const std::vector<std::filesystem::path>& entries,
                         const std::filesystem::path& archive, int compressionLevel = 0);

} // namespace platform::zip
