// Archives from outside, unpacked: whatever the archive holds, nothing may appear outside the
// destination, and nothing inside it may be a link; a refused archive leaves no destination.

#include "fuzz/FuzzProcess.h"
#include "platform/zip/ZipArchive.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Everything below `folder`, links included and not followed.
std::vector<fs::path> everythingBelow(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        found.push_back(it->path());
    }
    return found;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::prepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path work = fuzzing::fuzzHome() / "zip";
    std::error_code error;
    fs::remove_all(work, error);
    fs::create_directories(work / "around");
    const fs::path archive = fuzzing::inputFile(fs::path("zip") / "input.zip", data, size);
    const fs::path destination = work / "around" / "destination";
    // Small limits keep one input quick; the limits themselves are the unit tests' concern.
    const platform::zip::ExtractionLimits limits{.maximumTotalBytes = 1 << 20, .maximumEntries = 256};
    const auto extracted = platform::zip::extractAll(archive, destination, limits);

    for (const fs::path& entry : everythingBelow(work / "around")) {
        const auto relative = entry.lexically_relative(destination);
        const bool inside = !relative.empty() && *relative.begin() != "..";
        if (!inside || fs::is_symlink(fs::symlink_status(entry, error))) {
            std::abort();
        }
    }
    if (!extracted && fs::exists(destination, error)) {
        std::abort();
    }
    for (const auto& left : everythingBelow(work)) {
        if (left.parent_path() == work && left != archive && left != work / "around") {
            // Only the archive and the folder around the destination stay beside it: the
            // hidden folder of a refused or finished extraction is gone.
            std::abort();
        }
    }
    fs::remove_all(work, error);
    return 0;
}
