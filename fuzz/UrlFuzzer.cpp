// URLs and escaped texts from configurations and network answers. Besides reading every part of a
// URL, encoding followed by decoding must give back the original text, and a file URL its path.

#include "platform/core/PercentEncoding.h"
#include "platform/core/Url.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

void readEveryPart(const platform::Url& url, std::string_view component) {
    (void)url.scheme();
    (void)url.isFileUrl();
    (void)url.host();
    (void)url.port();
    (void)url.path();
    (void)url.filePath();
    (void)url.lastPathComponent();
    (void)url.pathExtension();
    (void)url.query();
    const auto items = url.queryItems();
    if (!items.empty()) {
        (void)url.queryItemValue(items.front().name);
    }
    (void)url.appendingPathComponent(component);
}

void checkEncodingRoundTrips(std::string_view text) {
    using platform::AllowedCharacters;
    for (const AllowedCharacters* allowed :
         {&AllowedCharacters::urlQueryAllowed(), &AllowedCharacters::urlPathAllowed()}) {
        if (const auto encoded = platform::addingPercentEncoding(text, *allowed);
            encoded && platform::removingPercentEncoding(*encoded) != text) {
            std::abort();
        }
        if (platform::percentDecodedBytes(platform::percentEncodedBytes(text, *allowed)) != text) {
            std::abort();
        }
    }
}

void checkFileUrlRoundTrip(std::string_view text) {
    const std::filesystem::path path("/" + std::string(text));
    if (platform::Url::fileUrl(path).filePath() != path) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto url = platform::Url::fromString(text)) {
        readEveryPart(*url, text);
    }
    (void)platform::removingPercentEncoding(text);
    (void)platform::percentDecodedBytes(text);
    checkEncodingRoundTrips(text);
    checkFileUrlRoundTrip(text);
    return 0;
}
