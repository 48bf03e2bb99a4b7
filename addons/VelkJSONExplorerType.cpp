#include "addons/VelkJSONExplorerType.h"

namespace harrowmere {

std::string_view rawValue(VelkJSONExplorerType type) {
    switch (type) {
    case VelkJSONExplorerType::text:
        return "Text";
    case VelkJSONExplorerType::toggle:
        return "Toggle";
    case VelkJSONExplorerType::array:
        return "Array";
    case VelkJSONExplorerType::dictionary:
        return "Dictionary";
    }
    return "";
}

std::optional<VelkJSONExplorerType> explorerTypeFromRawValue(std::string_view text) {
    for (const auto type : allExplorerTypes) {
        if (rawValue(type) == text) {
            return type;
        }
    }
    return std::nullopt;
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
    return nullptr;
}

} // namespace harrowmere
