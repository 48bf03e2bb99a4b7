#pragma once

#include "tools/serve/FileDescriptor.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace harrowmere::serve {

// What the configuration service sends back for one request: `body`, or the open `file`,
// which is sent as it is read so that a large file never sits in memory.
struct ServiceAnswer {
    ServiceAnswer(int status, std::string contentType, std::string body)
        : status(status), contentType(std::move(contentType)), body(std::move(body)) {}
    ServiceAnswer(std::string contentType, FileDescriptor file, std::uint64_t fileSize)
        : contentType(std::move(contentType)), file(std::move(file)), fileSize(fileSize) {}

    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    FileDescriptor file;
    std::uint64_t fileSize = 0;

    std::uint64_t size() const { return file.isOpen() ? fileSize : body.size(); }
};

// The path of the configuration endpoint as the loader asks it: the data URL's path with
// "api2" in place of "api".
inline constexpr std::string_view configurationEndpointPath = "/Desktop/Scripts/v2/api2/";
// The path that data URLs name; the loader derives the endpoint from it.
inline constexpr std::string_view dataUrlPath = "/Desktop/Scripts/v2/api/";
// Written in a served JSON file, it stands for the service's own address, so that a folder's
// configurations can name its images and sounds whatever port the service gets.
inline constexpr std::string_view serviceAddressPlaceholder = "{{service}}";

// The path that `relative` names inside `folder`, once links are followed; nothing for a path
// that climbs out, by ".." or by a link.
std::optional<std::filesystem::path> fileInside(const std::filesystem::path& folder,
                                                std::string_view relative);

// Answers one request for the files of `folder`: the configuration POST answers
// "apps/<appid>.json", every other GET, HEAD or POST a file of the folder (a path without an
// extension that names no file, the JSON file of that name); neither follows a link out of
// the folder. `path` is percent-decoded and without the query; `serviceAddress`
// is "http://127.0.0.1:<port>".
ServiceAnswer answerServiceRequest(const std::filesystem::path& folder, std::string_view method,
                                   std::string_view path, std::string_view body,
                                   std::string_view serviceAddress);

} // namespace harrowmere::serve
