#pragma once

#include "platform/core/JsonAccess.h"
#include "platform/core/Result.h"

#include <string_view>

namespace platform {

enum class JsonTopLevel {
    // The platform reader's default: the document must be an array or an object.
    containersOnly,
    // A bare number, text, Boolean or null is a document too.
    fragmentsAllowed,
};

// Arrays and objects nested deeper than this make outside text a parse failure, so that no
// later walk over the value can exhaust the stack.
inline constexpr int maximumJsonDepth = 256;

// Parses JSON from outside (network answers, files): malformed text, invalid UTF-8 in a
// string, nesting deeper than maximumJsonDepth and, unless allowed, a top-level fragment
// are failures with a readable text.
Result<Json> parseJson(std::string_view text, JsonTopLevel topLevel = JsonTopLevel::containersOnly);

} // namespace platform
