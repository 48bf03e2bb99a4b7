#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace harrowmere::serve {

// What the configuration service sends back for one request.
struct ServiceAnswer {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
};

// The path of the configuration endpoint as the loader asks it: the data URL's path with
// "api2" in place of "api".
inline constexpr std::string_view configurationEndpointPath = "/Desktop/Scripts/v2/api2/";
// The path that data URLs name; the loader derives the endpoint from it.
inline constexpr std::string_view dataUrlPath = "/Desktop/Scripts/v2/api/";
// Written in a served JSON file, it stands for the service's own address, so that a folder's
// configurations can name its images and sounds whatever port the service gets.
inline constexpr std::string_view serviceAddressPlaceholder = "{{service}}";

// Answers one request for the files of `folder`: the configuration POST answers
// "apps/<appid>.json", every other path a file of the folder. `path` is percent-decoded and
// without the query; `serviceAddress` is "http://127.0.0.1:<port>".
ServiceAnswer answerServiceRequest(const std::filesystem::path& folder, std::string_view method,
                                   std::string_view path, std::string_view body,
                                   std::string_view serviceAddress);

} // namespace harrowmere::serve
