/*
 * Turns a Range header and the size of an answer into the bytes to send. Syntax that is not taken
 * up gives the whole answer; a well-formed range with no byte inside the answer is unsatisfiable.
 */
#include "tools/serve/ByteRange.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace harrowmere::serve {
namespace {

// Digits only; a number past 64 bits is the largest, since it lies past the end of any answer.
std::optional<std::uint64_t> digits(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars passes over all digits even when the number overflows, so a huge number gets past
    // this check and "12x" does not.
    if (text.empty() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    if (error == std::errc::result_out_of_range) {
        return UINT64_MAX;
    }
    return error == std::errc() ? std::optional(value) : std::nullopt;
}

} // namespace

RequestedBytes requestedBytes(std::string_view rangeHeader, std::uint64_t size) {
    constexpr std::string_view unit = "bytes=";
    if (!rangeHeader.starts_with(unit)) {
        return WholeAnswer{};
    }
    const std::string_view spec = rangeHeader.substr(unit.size());
    const auto dash = spec.find('-');
    if (dash == std::string_view::npos || spec.find(',') != std::string_view::npos) {
        return WholeAnswer{};
    }
    const std::string_view firstText = spec.substr(0, dash);
    const std::string_view lastText = spec.substr(dash + 1);
    if (firstText.empty()) {
        const auto suffix = digits(lastText);
        if (!suffix) {
            return WholeAnswer{};
        }
        if (*suffix == 0 || size == 0) {
            return UnsatisfiableRange{};
        }
        // Of 100 bytes, "-30" gives 30 from byte 70, and "-500" gives all 100.
        const std::uint64_t length = std::min(*suffix, size);
        return ByteRange{size - length, length};
    }
    const auto first = digits(firstText);
    const auto last = lastText.empty() ? std::optional<std::uint64_t>(UINT64_MAX) : digits(lastText);
    if (!first || !last || *last < *first) {
        return WholeAnswer{};
    }
    if (*first >= size) {
        return UnsatisfiableRange{};
    }
    // The size is above 0 here, so size - 1 cannot wrap. "90-200" of 100 bytes gives 99 - 90 + 1 =
    // 10.
    return ByteRange{*first, std::min(*last, size - 1) - *first + 1};
}

} // namespace harrowmere::serve
