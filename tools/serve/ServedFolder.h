#pragma once

#include "tools/serve/FileDescriptor.h"
#include "tools/serve/FilledInFiles.h"
#include "tools/serve/ServiceAnswer.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace harrowmere::serve {

// The files of one folder as the configuration service answers them. The folder is opened
// once: renaming or replacing it later changes nothing that is served. Safe to use from
// several threads.
class ServedFolder {
public:
    // Nothing when `folder` is not a folder that can be opened. `serviceAddress` is
    // "http://127.0.0.1:<port>", filled in for the placeholder in JSON files.
    static std::unique_ptr<ServedFolder> open(const std::filesystem::path& folder,
                                              std::string serviceAddress);

    // The configuration POST answers "apps/<appid>.json", every other GET, HEAD or POST a
    // regular file of the folder (a path without an extension that names no file, the JSON
    // file of that name): JSON with the service address filled in, anything else sent from the
    // open file. No path leads out of the folder, by ".." or by a link. `path` is
    // percent-decoded and without the query.
    ServiceAnswer answer(std::string_view method, std::string_view path, std::string_view body) const;

    // The ids of the folder's apps ("apps/<id>.json" that can be served), sorted.
    std::vector<std::string> appIds() const;

private:
    ServedFolder(FileDescriptor folder, std::string serviceAddress)
        : folder_(std::move(folder)), filledIn_(std::move(serviceAddress)) {}

    ServiceAnswer fileAnswer(std::string_view relative) const;
    ServiceAnswer configurationAnswer(std::string_view body) const;

    FileDescriptor folder_;
    mutable FilledInFiles filledIn_;
};

} // namespace harrowmere::serve
