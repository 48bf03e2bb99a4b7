#include "platform/net/FormEncoding.h"

#include <algorithm>

namespace platform::net {

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

} // namespace

std::string formEncodeComponent(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0F];
        }
    }
    return encoded;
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
