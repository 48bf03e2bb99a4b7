/*
 * Ties each kind of addable element to its title through one table read in both directions, and
 * makes the empty JSON value that a new element of the kind starts with.
 */
#include "addons/VelkJSONExplorerType.h"

#include "platform/core/EnumTexts.h"

namespace harrowmere {
namespace {

// Both conversions read this table, so a title changed here still turns back into its kind.
constexpr platform::EnumText<VelkJSONExplorerType> rawValues[] = {
    {VelkJSONExplorerType::text, "Text"},
    {VelkJSONExplorerType::toggle, "Toggle"},
    {VelkJSONExplorerType::array, "Array"},
    {VelkJSONExplorerType::dictionary, "Dictionary"},
};

} // namespace

std::string_view rawValue(VelkJSONExplorerType type) {
    return platform::textOf(rawValues, type);
}

std::optional<VelkJSONExplorerType> explorerTypeFromRawValue(std::string_view text) {
    return platform::valueOf(rawValues, text);
}

EditableJson defaultValue(VelkJSONExplorerType type) {
    switch (type) {
    case VelkJSONExplorerType::text:
        return "";
    case VelkJSONExplorerType::toggle:
        return false;
    case VelkJSONExplorerType::array:
        return EditableJson::array();
    case VelkJSONExplorerType::dictionary:
        return EditableJson::object();
    }
    // Reached only by a value outside the four enumerators, such as one cast from an integer; it
    // becomes JSON null.
    return nullptr;
}

} // namespace harrowmere
