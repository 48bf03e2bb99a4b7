#include "foundation/VelkTransitionTypes.h"

#include <array>
#include <utility>

namespace harrowmere {
namespace {

constexpr std::array<std::pair<VelkTransitionTypes, std::string_view>, 8> rawValues{{
    {VelkTransitionTypes::normal, "normal"},
    {VelkTransitionTypes::none, "none"},
    {VelkTransitionTypes::fade, "fade"},
    {VelkTransitionTypes::curl, "curl"},
    {VelkTransitionTypes::grow, "grow"},
    {VelkTransitionTypes::slideUp, "slideUp"},
    {VelkTransitionTypes::slideDown, "slideDown"},
    {VelkTransitionTypes::flip, "flip"},
}};

} // namespace

std::optional<VelkTransitionTypes> velkTransitionTypeFromRawValue(std::string_view rawValue) {
    for (const auto& [type, text] : rawValues) {
        if (text == rawValue) {
            return type;
        }
    }
    return std::nullopt;
}

std::string_view rawValue(VelkTransitionTypes type) {
    return rawValues.at(static_cast<std::size_t>(type)).second;
}

} // namespace harrowmere
