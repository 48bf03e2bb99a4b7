#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

using Json = nlohmann::json;

// The one rule for reading JSON: a value is used only when it has the expected type; a value
// of any other type counts as missing. A number is not text, a Boolean is not a number.
// The keyed forms look `key` up in `object` (nothing when `object` is not an object).

const Json* jsonMember(const Json& object, std::string_view key);

std::optional<std::string> jsonText(const Json& value);
std::optional<std::string> jsonText(const Json& object, std::string_view key);

std::optional<bool> jsonBoolean(const Json& value);
std::optional<bool> jsonBoolean(const Json& object, std::string_view key);

// Any JSON number, whole or real.
std::optional<double> jsonNumber(const Json& value);
std::optional<double> jsonNumber(const Json& object, std::string_view key);

// A JSON number with a whole value within the signed 64-bit range ("5" and "5.0" alike, as
// the platform's numbers convert).
std::optional<std::int64_t> jsonInteger(const Json& value);
std::optional<std::int64_t> jsonInteger(const Json& object, std::string_view key);

const Json* jsonObject(const Json& object, std::string_view key);
const Json* jsonArray(const Json& object, std::string_view key);

bool isArrayOfObjects(const Json& value);
bool isObjectOfObjects(const Json& value);

} // namespace platform
