/*
 * Reads a tour's list of shots line by line, splitting each line at its tabs. One malformed line
 * rejects the whole manifest with its line number, while a picture that is not there only marks
 * its own shot as failed.
 */
#include "tools/contact-sheet/Manifest.h"

#include <fstream>
#include <system_error>

namespace harrowmere::contactsheet {

namespace {

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        // Empty fields are kept, so "a.png<TAB>Home<TAB>" has three fields, and its empty reason
        // counts as no failure.
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

} // namespace

std::optional<Manifest> readManifest(const std::filesystem::path& file, std::string& problem) {
    std::ifstream input(file);
    if (!input) {
        problem = "cannot read " + file.string();
        return std::nullopt;
    }
    Manifest manifest{file.parent_path(), {}};
    std::string line;
    // Counts skipped lines too, so the reported number matches the file.
    for (int number = 1; std::getline(input, line); ++number) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto fields = fieldsOf(line);
        if (fields.size() < 2 || fields.size() > 3 || fields[0].empty()) {
            problem =
                file.string() + ":" + std::to_string(number) + ": expected PICTURE<TAB>TITLE[<TAB>FAILURE]";
            return std::nullopt;
        }
        Shot shot{fields[0], fields[1], fields.size() == 3 ? fields[2] : std::string()};
        std::error_code error;
        // The error code overload returns false where the other would throw. A reason given in the
        // manifest is kept as it is.
        if (shot.failure.empty() &&
            !std::filesystem::is_regular_file(manifest.folder / shot.picture, error)) {
            shot.failure = "no picture was taken";
        }
        manifest.shots.push_back(std::move(shot));
    }
    return manifest;
}

} // namespace harrowmere::contactsheet
