#include "addons/AddOnURL.h"

#include "addons/AddOnFileNames.h"
#include "platform/core/PercentEncoding.h"

#include <cctype>
#include <filesystem>

namespace harrowmere {
namespace {

bool isEscapeAt(std::string_view text, std::size_t at) {
    return at + 2 < text.size() && text[at] == '%' &&
           std::isxdigit(static_cast<unsigned char>(text[at + 1])) &&
           std::isxdigit(static_cast<unsigned char>(text[at + 2]));
}

// Escapes with the URL-query set, except that a valid "%XX" is kept: escaping it again would
// send the request to another address.
std::optional<std::string> escaped(std::string_view text) {
    std::string result;
    std::size_t start = 0;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at == text.size() || isEscapeAt(text, at)) {
            const auto piece = platform::addingPercentEncoding(
                text.substr(start, at - start), platform::AllowedCharacters::urlQueryAllowed());
            if (!piece) {
                return std::nullopt;
            }
            result += *piece;
            if (at < text.size()) {
                result += text.substr(at, 3);
                at += 2;
            }
            start = at + 1;
        }
    }
    return result;
}

} // namespace

std::optional<AddOnURL> AddOnURL::make(std::string_view text) {
    const auto escapedText = escaped(text);
    if (!escapedText || escapedText->empty()) {
        return std::nullopt;
    }
    auto url = platform::Url::fromString(*escapedText);
    if (!url) {
        return std::nullopt;
    }
    std::string fileName = url->lastPathComponent();
    if (!isUsableItemName(fileName)) {
        return std::nullopt;
    }
    std::string name = std::filesystem::path(fileName).stem().string();
    if (!isUsableItemName(name)) {
        return std::nullopt;
    }
    return AddOnURL{std::move(*url), std::move(fileName), std::move(name)};
}

} // namespace harrowmere
