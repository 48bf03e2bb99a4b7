#include "platform/net/FormEncoding.h"

#include "platform/core/PercentEncoding.h"

#include <algorithm>

namespace platform::net {

std::string formEncodeComponent(std::string_view text) {
    static const AllowedCharacters unreserved = AllowedCharacters::alphanumericsAnd("-._~");
    return percentEncodedBytes(text, unreserved);
}

std::string formEncode(const HttpParameters& parameters) {
    HttpParameters sorted = parameters;
    std::ranges::stable_sort(sorted, {}, &HttpParameters::value_type::first);
    std::string encoded;
    for (const auto& [key, value] : sorted) {
        if (!encoded.empty()) {
            encoded += '&';
        }
        encoded += formEncodeComponent(key);
        encoded += '=';
        encoded += formEncodeComponent(value);
    }
    return encoded;
}

} // namespace platform::net
