#include "platform/core/Numbers.h"

#include "platform/core/Ascii.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace platform {

namespace {

// strtod follows the process's locale; these readers must not.
double strtodInCLocale(const std::string& text, char** end) {
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return ::strtod_l(text.c_str(), end, cLocale);
}

// The length of the decimal number at the start of `text`: sign, digits, point, digits, and
// an exponent only when digits follow its "e"; 0 when there is no digit.
std::size_t leadingNumberLength(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    while (i < text.size() && isAsciiDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isAsciiDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return 0;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t exponent = i + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        if (exponent < text.size() && isAsciiDigit(text[exponent])) {
            while (exponent < text.size() && isAsciiDigit(text[exponent])) {
                ++exponent;
            }
            i = exponent;
        }
    }
    return i;
}

} // namespace

std::optional<double> decimalNumber(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80 || isAsciiWhiteSpace(c) || c == '\0') {
            return std::nullopt;
        }
    }
    const std::string terminated(text);
    char* end = nullptr;
    const double value = strtodInCLocale(terminated, &end);
    if (end != terminated.c_str() + terminated.size()) {
        return std::nullopt;
    }
    return value;
}

double leadingDecimalNumber(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && isAsciiWhiteSpace(text[start])) {
        ++start;
    }
    const std::string_view rest = text.substr(start);
    const std::size_t length = leadingNumberLength(rest);
    if (length == 0) {
        return 0;
    }
    return strtodInCLocale(std::string(rest.substr(0, length)), nullptr);
}

std::optional<std::int64_t> wholeNumber(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits =
        !text.empty() && (negative || text.front() == '+') ? text.substr(1) : text;
    if (digits.empty()) {
        return std::nullopt;
    }
    for (const char c : digits) {
        if (!isAsciiDigit(c)) {
            return std::nullopt;
        }
    }
    // from_chars takes the minus sign itself, so "-9223372036854775808" fits.
    const std::string_view number = negative ? text : digits;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size()) {
        return std::nullopt;
    }
    return value;
}

std::string numberText(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    // to_chars with a precision is printf's "%g" in the C locale, whatever the process locale.
    char buffer[32];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, error == std::errc() ? end : buffer);
    if (text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

} // namespace platform
