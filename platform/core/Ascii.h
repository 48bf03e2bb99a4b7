#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

// Character classes and case of ASCII alone, whatever the process's locale, and defined for
// every byte (the <cctype> functions are undefined for a negative char).
namespace platform {

constexpr bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool isAsciiUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

constexpr bool isAsciiLower(char c) {
    return c >= 'a' && c <= 'z';
}

constexpr bool isAsciiAlpha(char c) {
    return isAsciiUpper(c) || isAsciiLower(c);
}

constexpr bool isAsciiAlphanumeric(char c) {
    return isAsciiAlpha(c) || isAsciiDigit(c);
}

// Space, tab, line feed, vertical tab, form feed and carriage return.
constexpr bool isAsciiWhiteSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// 0 to 15 for a hex digit of either case.
constexpr std::optional<int> hexDigitValue(char c) {
    if (isAsciiDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

constexpr bool isAsciiHexDigit(char c) {
    return hexDigitValue(c).has_value();
}

constexpr char toAsciiLower(char c) {
    return isAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char toAsciiUpper(char c) {
    return isAsciiLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string asciiLowercased(std::string_view text) {
    std::string lowered(text);
    std::ranges::transform(lowered, lowered.begin(), toAsciiLower);
    return lowered;
}

inline std::string asciiUppercased(std::string_view text) {
    std::string raised(text);
    std::ranges::transform(raised, raised.begin(), toAsciiUpper);
    return raised;
}

constexpr bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return toAsciiLower(x) == toAsciiLower(y); });
}

} // namespace platform
