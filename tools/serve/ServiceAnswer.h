#pragma once

#include "tools/serve/FileDescriptor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace harrowmere::serve {

// What the configuration service sends back for one request: a text, which connections that
// ask for the same file share, or the open `file`, which is sent as it is read so that a large
// file never sits in memory.
struct ServiceAnswer {
    ServiceAnswer(int status, std::string contentType, std::string body)
        : status(status), contentType(std::move(contentType)),
          text(std::make_shared<const std::string>(std::move(body))) {}
    ServiceAnswer(std::string contentType, std::shared_ptr<const std::string> sharedText)
        : contentType(std::move(contentType)), text(std::move(sharedText)) {}
    ServiceAnswer(std::string contentType, FileDescriptor file, std::uint64_t fileSize)
        : contentType(std::move(contentType)), text(std::make_shared<const std::string>()),
          file(std::move(file)), fileSize(fileSize) {}

    int status = 200;
    std::string contentType = "text/plain";
    // Never null; empty for a file.
    std::shared_ptr<const std::string> text;
    FileDescriptor file;
    std::uint64_t fileSize = 0;

    std::string_view body() const { return *text; }
    std::uint64_t size() const { return file.isOpen() ? fileSize : text->size(); }
};

// The path of the configuration endpoint as the loader asks it: the data URL's path with
// "api2" in place of "api".
inline constexpr std::string_view configurationEndpointPath = "/Desktop/Scripts/v2/api2/";
// The path that data URLs name; the loader derives the endpoint from it.
inline constexpr std::string_view dataUrlPath = "/Desktop/Scripts/v2/api/";

} // namespace harrowmere::serve
