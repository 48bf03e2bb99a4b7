/*
 * Puts test files on disk and reads a whole folder back as a map, so that a test can compare trees
 * by value.
 */
#include "tests/support/TestFiles.h"

#include "platform/core/FileContents.h"

#include <fstream>

namespace testsupport {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, std::string_view contents) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

std::map<std::string, std::string> filesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        if (item.is_regular_file()) {
            // For the folder /t and the file /t/a/b.txt the key is "a/b.txt". A file that cannot
            // be read is listed with empty contents.
            files[fs::relative(item.path(), folder).string()] =
                platform::readFileContents(item.path()).value_or("");
        }
    }
    return files;
}

} // namespace testsupport
