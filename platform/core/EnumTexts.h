#pragma once

#include <algorithm>
#include <optional>
#include <ranges>
#include <string_view>

namespace platform {

// One case of an enumeration and a text it is known by outside the program (in a
// configuration, a setting, a stored file or a title).
template <class Enum> struct EnumText {
    Enum value;
    std::string_view text;
};

// Tables of EnumText are read both ways by the two helpers below, so each text is written once.
// A case may stand in a table more than once: its first entry is its text, the others are
// further texts that read back as it.

template <class Table> using EnumOf = decltype(std::ranges::range_value_t<Table>::value);

// The case's first text in the table; empty for a case the table leaves out.
template <class Table> constexpr std::string_view textOf(const Table& table, EnumOf<Table> value) {
    const auto found = std::ranges::find(table, value, &EnumText<EnumOf<Table>>::value);
    return found == std::ranges::end(table) ? std::string_view() : found->text;
}

// The case whose text is exactly the given one (case-sensitive, nothing trimmed).
template <class Table>
constexpr std::optional<EnumOf<Table>> valueOf(const Table& table, std::string_view text) {
    const auto found = std::ranges::find(table, text, &EnumText<EnumOf<Table>>::text);
    return found == std::ranges::end(table) ? std::nullopt : std::optional(found->value);
}

} // namespace platform
