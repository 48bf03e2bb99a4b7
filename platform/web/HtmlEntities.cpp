#include "platform/web/HtmlEntities.h"

#include "platform/core/Utf8.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace platform::web {

namespace {

struct NamedEntity {
    std::string_view name;
    char32_t codePoint;
};

// The references that ordinary pages use; sorted by name for the lookup.
constexpr std::array<NamedEntity, 46> namedEntities{{
    {"AElig", 0xC6},  {"Eacute", 0xC9},  {"Ouml", 0xD6},   {"Uuml", 0xDC},    {"aacute", 0xE1},
    {"aelig", 0xE6},  {"agrave", 0xE0},  {"amp", 0x26},    {"apos", 0x27},    {"auml", 0xE4},
    {"bull", 0x2022}, {"ccedil", 0xE7},  {"cent", 0xA2},   {"copy", 0xA9},    {"deg", 0xB0},
    {"eacute", 0xE9}, {"egrave", 0xE8},  {"euro", 0x20AC}, {"gt", 0x3E},      {"hellip", 0x2026},
    {"iexcl", 0xA1},  {"iquest", 0xBF},  {"laquo", 0xAB},  {"ldquo", 0x201C}, {"lsquo", 0x2018},
    {"lt", 0x3C},     {"mdash", 0x2014}, {"middot", 0xB7}, {"nbsp", 0xA0},    {"ndash", 0x2013},
    {"ntilde", 0xF1}, {"ouml", 0xF6},    {"para", 0xB6},   {"pound", 0xA3},   {"quot", 0x22},
    {"raquo", 0xBB},  {"rdquo", 0x201D}, {"reg", 0xAE},    {"rsquo", 0x2019}, {"sect", 0xA7},
    {"shy", 0xAD},    {"szlig", 0xDF},   {"times", 0xD7},  {"trade", 0x2122}, {"uuml", 0xFC},
    {"yen", 0xA5},
}};
static_assert(std::is_sorted(namedEntities.begin(), namedEntities.end(),
                             [](const NamedEntity& a, const NamedEntity& b) { return a.name < b.name; }));

constexpr char32_t replacementCharacter = 0xFFFD;
constexpr char32_t largestCodePoint = 0x10FFFF;
// Longer than any name in the table, so that a long run of letters is not read to its end.
constexpr std::size_t longestEntityName = 8;

std::string utf8(char32_t codePoint) {
    std::string text;
    platform::appendUtf8(text, codePoint);
    return text;
}

bool namesACharacter(char32_t codePoint) {
    return codePoint != 0 && codePoint <= largestCodePoint && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

std::optional<DecodedCharacterReference> decodeNumeric(std::string_view text) {
    // text begins with "&#"
    std::size_t position = 2;
    const bool hexadecimal = position < text.size() && (text[position] == 'x' || text[position] == 'X');
    if (hexadecimal) {
        ++position;
    }
    const std::size_t firstDigit = position;
    char32_t value = 0;
    for (; position < text.size(); ++position) {
        const auto byte = static_cast<unsigned char>(text[position]);
        int digit = 0;
        if (std::isdigit(byte)) {
            digit = byte - '0';
        } else if (hexadecimal && std::isxdigit(byte)) {
            digit = std::tolower(byte) - 'a' + 10;
        } else {
            break;
        }
        // Saturates: every further digit keeps the value out of range.
        value = std::min<char32_t>(value * (hexadecimal ? 16 : 10) + static_cast<char32_t>(digit),
                                   largestCodePoint + 1);
    }
    if (position == firstDigit) {
        return std::nullopt;
    }
    if (position < text.size() && text[position] == ';') {
        ++position;
    }
    return DecodedCharacterReference{utf8(namesACharacter(value) ? value : replacementCharacter), position};
}

std::optional<DecodedCharacterReference> decodeNamed(std::string_view text) {
    std::size_t end = 1;
    while (end < text.size() && end <= longestEntityName + 1 &&
           std::isalnum(static_cast<unsigned char>(text[end]))) {
        ++end;
    }
    if (end >= text.size() || text[end] != ';') {
        return std::nullopt;
    }
    const std::string_view name = text.substr(1, end - 1);
    const auto found =
        std::lower_bound(namedEntities.begin(), namedEntities.end(), name,
                         [](const NamedEntity& entity, std::string_view key) { return entity.name < key; });
    if (found == namedEntities.end() || found->name != name) {
        return std::nullopt;
    }
    return DecodedCharacterReference{utf8(found->codePoint), end + 1};
}

} // namespace

std::optional<DecodedCharacterReference> decodeCharacterReference(std::string_view text) {
    if (text.size() < 2 || text[0] != '&') {
        return std::nullopt;
    }
    return text[1] == '#' ? decodeNumeric(text) : decodeNamed(text);
}

} // namespace platform::web
