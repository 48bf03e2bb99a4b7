/*
 * Percent-encodes an address piece by piece, so that escapes already in it are not encoded a
 * second time. The text is cut at each existing escape; the stretches between go through the
 * platform's encoder and the escapes are copied as they stand. The URL is then parsed from the
 * joined result.
 */
#include "builder/elements/ElementAddress.h"

#include "platform/core/PercentEncoding.h"

#include <cctype>

namespace harrowmere {
namespace {

// A percent sign without two hex digits after it is no escape and stays in the run to be encoded.
bool isEscapeAt(std::string_view text, std::size_t index) {
    return text[index] == '%' && index + 2 < text.size() &&
           std::isxdigit(static_cast<unsigned char>(text[index + 1])) != 0 &&
           std::isxdigit(static_cast<unsigned char>(text[index + 2])) != 0;
}

} // namespace

std::optional<std::string> encodedElementAddress(std::string_view text) {
    std::string encoded;
    std::size_t runStart = 0;
    const auto flushRun = [&](std::size_t end) {
        const auto piece = platform::addingPercentEncoding(text.substr(runStart, end - runStart),
                                                           platform::AllowedCharacters::urlQueryAllowed());
        if (piece) {
            encoded += *piece;
        }
        return piece.has_value();
    };
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (!isEscapeAt(text, index)) {
            continue;
        }
        if (!flushRun(index)) {
            return std::nullopt;
        }
        // In "a b%20c" the escape is at 3: the index moves to 5, the next run starts at 6, and the
        // loop's own step goes there too.
        encoded += text.substr(index, 3);
        index += 2;
        runStart = index + 1;
    }
    if (!flushRun(text.size())) {
        return std::nullopt;
    }
    return encoded;
}

std::optional<platform::Url> elementAddressURL(std::string_view text) {
    const auto encoded = encodedElementAddress(text);
    return encoded ? platform::Url::fromString(*encoded) : std::nullopt;
}

} // namespace harrowmere
