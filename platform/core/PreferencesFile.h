#pragma once

#include "platform/core/PropertyList.h"
#include "platform/core/Result.h"

#include <string>
#include <string_view>

namespace platform {

// The text of one user-defaults file: a JSON object from each key to its value tagged with
// its type, so that every type comes back as it went in:
//   {"name": {"text": "Ann"}, "count": {"integer": 3}, "ratio": {"real": 0.5},
//    "seen": {"boolean": true}, "when": {"date": 1700000000.5}, "blob": {"data": "AAE="},
//    "list": {"array": [{"integer": 1}]}, "map": {"dictionary": {"k": {"text": "v"}}}}
// Reals and dates that are not finite are written as the texts "nan", "inf" and "-inf".
// Every text must be valid UTF-8 (PropertyList::hasValidText).
std::string encodePreferences(const PropertyList::Dictionary& domain);

// A failure for anything that encodePreferences cannot have written.
Result<PropertyList::Dictionary> decodePreferences(std::string_view text);

} // namespace platform
