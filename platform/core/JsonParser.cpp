#include "platform/core/JsonParser.h"

#include <string>

namespace platform {

namespace {

// Brackets inside strings do not nest; the parser itself rejects unbalanced or malformed
// text afterwards.
bool nestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

} // namespace

Result<Json> parseJson(std::string_view text, JsonTopLevel topLevel) {
    if (nestsDeeperThan(text, maximumJsonDepth)) {
        return Failure{"The data could not be read because it is nested more than " +
                       std::to_string(maximumJsonDepth) + " levels deep."};
    }
    Json value;
    try {
        value = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& error) {
        return Failure{"The data could not be read because it is not valid JSON (at byte " +
                       std::to_string(error.byte) + ")."};
    } catch (const Json::exception&) {
        return Failure{"The data could not be read because it is not valid JSON."};
    }
    if (topLevel == JsonTopLevel::containersOnly && !value.is_array() && !value.is_object()) {
        return Failure{"The data could not be read because it is not a JSON array or object."};
    }
    return value;
}

} // namespace platform
