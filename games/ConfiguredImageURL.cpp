#include "games/ConfiguredImageURL.h"

#include "platform/core/PercentEncoding.h"

#include <cctype>
#include <string>

namespace harrowmere {

namespace {

bool isEscapeAt(std::string_view text, std::size_t index) {
    return index + 2 < text.size() && text[index] == '%' &&
           std::isxdigit(static_cast<unsigned char>(text[index + 1])) != 0 &&
           std::isxdigit(static_cast<unsigned char>(text[index + 2])) != 0;
}

} // namespace

std::optional<platform::Url> configuredImageURL(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const auto& allowed = platform::AllowedCharacters::urlQueryAllowed();
    std::string encoded;
    std::size_t start = 0;
    // Runs between valid escapes are encoded; the escapes pass through unchanged.
    for (std::size_t index = 0; index <= text.size(); ++index) {
        if (index == text.size() || isEscapeAt(text, index)) {
            const auto run = platform::addingPercentEncoding(text.substr(start, index - start), allowed);
            if (!run) {
                return std::nullopt;
            }
            encoded += *run;
            if (index < text.size()) {
                encoded += text.substr(index, 3);
                index += 2;
            }
            start = index + 1;
        }
    }
    return platform::Url::fromString(encoded);
}

} // namespace harrowmere
