#include "platform/core/JsonAccess.h"

#include <algorithm>
#include <cmath>

namespace platform {

const Json* jsonMember(const Json& object, std::string_view key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

namespace {

template <class Read>
auto readMember(const Json& object, std::string_view key, Read read) -> decltype(read(object)) {
    const Json* member = jsonMember(object, key);
    if (member == nullptr) {
        return std::nullopt;
    }
    return read(*member);
}

} // namespace

std::optional<std::string> jsonText(const Json& value) {
    if (!value.is_string()) {
        return std::nullopt;
    }
    return value.get_ref<const std::string&>();
}

std::optional<std::string> jsonText(const Json& object, std::string_view key) {
    return readMember(object, key, [](const Json& value) { return jsonText(value); });
}

std::optional<bool> jsonBoolean(const Json& value) {
    if (!value.is_boolean()) {
        return std::nullopt;
    }
    return value.get<bool>();
}

std::optional<bool> jsonBoolean(const Json& object, std::string_view key) {
    return readMember(object, key, [](const Json& value) { return jsonBoolean(value); });
}

std::optional<double> jsonNumber(const Json& value) {
    // is_number() is false for Booleans in nlohmann::json.
    if (!value.is_number()) {
        return std::nullopt;
    }
    return value.get<double>();
}

std::optional<double> jsonNumber(const Json& object, std::string_view key) {
    return readMember(object, key, [](const Json& value) { return jsonNumber(value); });
}

std::optional<std::int64_t> jsonInteger(const Json& value) {
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_unsigned()) {
        const auto whole = value.get<std::uint64_t>();
        if (whole > static_cast<std::uint64_t>(INT64_MAX)) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(whole);
    }
    if (value.is_number_float()) {
        const double real = value.get<double>();
        // -2^63 is exact as a double; 2^63 is the first value above the range.
        if (std::trunc(real) != real || real < -9223372036854775808.0 || real >= 9223372036854775808.0) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(real);
    }
    return std::nullopt;
}

std::optional<std::int64_t> jsonInteger(const Json& object, std::string_view key) {
    return readMember(object, key, [](const Json& value) { return jsonInteger(value); });
}

const Json* jsonObject(const Json& object, std::string_view key) {
    const Json* member = jsonMember(object, key);
    return member != nullptr && member->is_object() ? member : nullptr;
}

const Json* jsonArray(const Json& object, std::string_view key) {
    const Json* member = jsonMember(object, key);
    return member != nullptr && member->is_array() ? member : nullptr;
}

bool isArrayOfObjects(const Json& value) {
    return value.is_array() &&
           std::all_of(value.begin(), value.end(), [](const Json& e) { return e.is_object(); });
}

bool isObjectOfObjects(const Json& value) {
    return value.is_object() &&
           std::all_of(value.begin(), value.end(), [](const Json& e) { return e.is_object(); });
}

} // namespace platform
