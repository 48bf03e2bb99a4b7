#include "foundation/VelkTransitionTypes.h"

#include "platform/core/EnumTexts.h"

namespace harrowmere {
namespace {

constexpr platform::EnumText<VelkTransitionTypes> rawValues[] = {
    {VelkTransitionTypes::normal, "normal"},       {VelkTransitionTypes::none, "none"},
    {VelkTransitionTypes::fade, "fade"},           {VelkTransitionTypes::curl, "curl"},
    {VelkTransitionTypes::grow, "grow"},           {VelkTransitionTypes::slideUp, "slideUp"},
    {VelkTransitionTypes::slideDown, "slideDown"}, {VelkTransitionTypes::flip, "flip"},
};

} // namespace

std::optional<VelkTransitionTypes> velkTransitionTypeFromRawValue(std::string_view rawValue) {
    return platform::valueOf(rawValues, rawValue);
}

std::string_view rawValue(VelkTransitionTypes type) {
    return platform::textOf(rawValues, type);
}

} // namespace harrowmere
