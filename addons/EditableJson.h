#pragma once

#include "addons/IndexedOrderedMap.h"
#include "platform/core/JsonParser.h"

#include <nlohmann/json.hpp>
#include <string_view>

namespace harrowmere {

// The JSON trees that the workshop edits and writes back keep their members in the file's
// order, and find a member by its key without scanning the others.
using EditableJson = nlohmann::basic_json<IndexedOrderedMap>;

// Parses text from an add-on's files with the platform parser's checks (depth limit, UTF-8,
// top level).
platform::Result<EditableJson>
parseEditableJson(std::string_view text,
                  platform::JsonTopLevel topLevel = platform::JsonTopLevel::containersOnly);

} // namespace harrowmere
