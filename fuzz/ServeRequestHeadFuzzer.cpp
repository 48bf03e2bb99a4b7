// Request heads as a client of the configuration service sends them: parsed, or refused with
// a status of the client-error range; a parsed head keeps the promises the service relies on.

#include "tools/serve/HttpRequest.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parsed =
        harrowmere::serve::parseRequestHead(std::string_view(reinterpret_cast<const char*>(data), size));
    if (const auto* refused = std::get_if<harrowmere::serve::BadRequest>(&parsed)) {
        if (refused->status < 400 || refused->status > 599) {
            std::abort();
        }
        return 0;
    }
    const auto& request = std::get<harrowmere::serve::HttpRequest>(parsed);
    for (const auto& [name, value] : request.headers) {
        for (const char c : name) {
            if (std::isupper(static_cast<unsigned char>(c))) {
                std::abort();
            }
        }
        if (request.header(name) != std::string_view(value)) {
            std::abort();
        }
    }
    return 0;
}
