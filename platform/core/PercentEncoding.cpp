#include "platform/core/PercentEncoding.h"

#include "platform/core/Ascii.h"
#include "platform/core/Utf8.h"

namespace platform {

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

namespace {

constexpr std::string_view hexDigits = "0123456789ABCDEF";

void appendEncoded(std::string& encoded, char c, const AllowedCharacters& allowed) {
    if (allowed.contains(c)) {
        encoded += c;
    } else {
        const auto byte = static_cast<unsigned char>(c);
        encoded += '%';
        encoded += hexDigits[byte >> 4];
        encoded += hexDigits[byte & 0x0F];
    }
}

bool isEscapeAt(std::string_view text, std::size_t at) {
    return text[at] == '%' && text.size() - at >= 3 && isAsciiHexDigit(text[at + 1]) &&
           isAsciiHexDigit(text[at + 2]);
}

} // namespace

std::string percentEncodedBytes(std::string_view bytes, const AllowedCharacters& allowed) {
    std::string encoded;
    encoded.reserve(bytes.size());
    for (const char c : bytes) {
        appendEncoded(encoded, c, allowed);
    }
    return encoded;
}

std::optional<std::string> addingPercentEncoding(std::string_view text, const AllowedCharacters& allowed) {
    if (!isValidUtf8(text)) {
        return std::nullopt;
    }
    return percentEncodedBytes(text, allowed);
}

std::optional<std::string> addingPercentEncodingKeepingEscapes(std::string_view text,
                                                               const AllowedCharacters& allowed) {
    if (!isValidUtf8(text)) {
        return std::nullopt;
    }
    std::string encoded;
    encoded.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (isEscapeAt(text, at)) {
            encoded.append(text.substr(at, 3));
            at += 2;
        } else {
            appendEncoded(encoded, text[at], allowed);
        }
    }
    return encoded;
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
        const auto high = hexDigitValue(text[i + 1]);
        const auto low = hexDigitValue(text[i + 2]);
        if (!high || !low) {
            return std::nullopt;
        }
        decoded += static_cast<char>(*high * 16 + *low);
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
