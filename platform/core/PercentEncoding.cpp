#include "platform/core/PercentEncoding.h"

#include "platform/core/Utf8.h"

namespace platform {

namespace {

constexpr std::string_view hexDigits = "0123456789ABCDEF";

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

AllowedCharacters AllowedCharacters::alphanumericsAnd(std::string_view others) {
    AllowedCharacters set;
    for (char c = '0'; c <= '9'; ++c) {
        set.allowed_.set(static_cast<std::size_t>(c));
    }
    for (char c = 'a'; c <= 'z'; ++c) {
        set.allowed_.set(static_cast<std::size_t>(c));
        set.allowed_.set(static_cast<std::size_t>(c - 'a' + 'A'));
    }
    for (const char c : others) {
        if (static_cast<unsigned char>(c) < 128) {
            set.allowed_.set(static_cast<std::size_t>(c));
        }
    }
    return set;
}

const AllowedCharacters& AllowedCharacters::urlQueryAllowed() {
    static const AllowedCharacters set = alphanumericsAnd("!$&'()*+,-./:;=?@_~");
    return set;
}

const AllowedCharacters& AllowedCharacters::urlPathAllowed() {
    static const AllowedCharacters set = alphanumericsAnd("!$&'()*+,-./:=@_~");
    return set;
}

AllowedCharacters AllowedCharacters::removing(std::string_view characters) const {
    AllowedCharacters set = *this;
    for (const char c : characters) {
        if (static_cast<unsigned char>(c) < 128) {
            set.allowed_.reset(static_cast<std::size_t>(c));
        }
    }
    return set;
}

bool AllowedCharacters::contains(char c) const {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 128 && allowed_.test(byte);
}

std::string percentEncodedBytes(std::string_view bytes, const AllowedCharacters& allowed) {
    std::string encoded;
    encoded.reserve(bytes.size());
    for (const char c : bytes) {
        if (allowed.contains(c)) {
            encoded += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            encoded += '%';
            encoded += hexDigits[byte >> 4];
            encoded += hexDigits[byte & 0x0F];
        }
    }
    return encoded;
}

std::optional<std::string> addingPercentEncoding(std::string_view text, const AllowedCharacters& allowed) {
    if (!isValidUtf8(text)) {
        return std::nullopt;
    }
    return percentEncodedBytes(text, allowed);
}

std::optional<std::string> percentDecodedBytes(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        if (text.size() - i < 3) {
            return std::nullopt;
        }
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded;
}

std::optional<std::string> removingPercentEncoding(std::string_view text) {
    std::optional<std::string> decoded = percentDecodedBytes(text);
    if (!decoded || !isValidUtf8(*decoded)) {
        return std::nullopt;
    }
    return decoded;
}

} // namespace platform
