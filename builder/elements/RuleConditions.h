#pragma once

#include "platform/core/JsonAccess.h"

#include <optional>
#include <string>
#include <string_view>

namespace harrowmere {

// The conditions of home-screen rules on the application's global variables. A variable is
// compared as the "globalType" of the condition says: "boolean" (equality of texts), "string"
// (texts, canonically equivalent ones equal) or "double" (number texts as numbers).

// The "value" text of the global variable of that name, if it has one.
std::optional<std::string> globalVariableText(std::string_view name);

// Every condition holds; conditions without a "var" or "globalType" text are passed over, and
// a list with none that is looked at does not hold. An unknown "conditional" does not hold.
bool allConditionsHold(const platform::Json& conditions);
// One condition holds.
bool anyConditionHolds(const platform::Json& conditions);

// Texts compared as Unicode: canonically equivalent texts are equal, others order by code
// point of their composed forms (bytes, for plain ASCII).
int compareTexts(std::string_view left, std::string_view right);

} // namespace harrowmere
