#include "platform/core/JsonParser.h"

#include <string>

namespace platform {

namespace {

// Where the string whose text begins at `start` ends: the first quote after it that no odd run
// of backslashes escapes; npos when the text ends first.
std::size_t closingQuote(std::string_view text, std::size_t start) {
    for (auto quote = text.find('"', start); quote != std::string_view::npos;
         quote = text.find('"', quote + 1)) {
        std::size_t backslashes = 0;
        while (quote - backslashes > start && text[quote - backslashes - 1] == '\\') {
            ++backslashes;
        }
        if (backslashes % 2 == 0) {
            return quote;
        }
    }
    return std::string_view::npos;
}

// Brackets inside strings do not nest; the parser itself rejects unbalanced or malformed
// text afterwards. Strings, most of a configuration's text, are passed over a quote at a time.
bool nestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            i = closingQuote(text, i + 1);
            if (i == std::string_view::npos) {
                return false;
            }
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
        return Error{"The data could not be read because it is nested more than " +
                     std::to_string(maximumJsonDepth) + " levels deep."};
    }
    Json value;
    try {
        value = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& error) {
        return Error{"The data could not be read because it is not valid JSON (at byte " +
                     std::to_string(error.byte) + ")."};
    } catch (const Json::exception&) {
        return Error{"The data could not be read because it is not valid JSON."};
    }
    if (topLevel == JsonTopLevel::containersOnly && !value.is_array() && !value.is_object()) {
        return Error{"The data could not be read because it is not a JSON array or object."};
    }
    return value;
}

} // namespace platform
