#pragma once

#include "platform/core/JsonAccess.h"

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// A moment in wall-clock time, as seconds since 1970-01-01 00:00 UTC.
struct Date {
    double secondsSince1970 = 0;

    static Date now();
    auto operator<=>(const Date&) const = default;
};

using Data = std::vector<std::uint8_t>;

// A value that user defaults keep: text, integer, real, Boolean, date, data, or an array or
// dictionary of such values. Each keeps its type: a Boolean is never a number and an
// integer never a real.
class PropertyList {
public:
    using Array = std::vector<PropertyList>;
    using Dictionary = std::map<std::string, PropertyList, std::less<>>;
    using Value = std::variant<std::string, std::int64_t, double, bool, Date, Data, Array, Dictionary>;

    PropertyList(std::string text) : value_(std::move(text)) {}
    // Without these a string literal would become a Boolean and an int would be ambiguous.
    PropertyList(const char* text) : value_(std::string(text)) {}
    PropertyList(int integer) : value_(std::int64_t{integer}) {}
    PropertyList(std::int64_t integer) : value_(integer) {}
    PropertyList(double real) : value_(real) {}
    PropertyList(bool boolean) : value_(boolean) {}
    PropertyList(Date date) : value_(date) {}
    PropertyList(Data data) : value_(std::move(data)) {}
    PropertyList(Array array) : value_(std::move(array)) {}
    PropertyList(Dictionary dictionary) : value_(std::move(dictionary)) {}

    // JSON texts, numbers, Booleans, arrays and objects; nothing when `json` holds a null,
    // which a property list cannot keep.
    static std::optional<PropertyList> fromJson(const Json& json);

    const Value& value() const { return value_; }
    // The value when it is a T (one of Value's alternatives), else nullptr.
    template <class T> const T* as() const { return std::get_if<T>(&value_); }

    // Arrays and dictionaries inside arrays and dictionaries: 0 for a plain value.
    int nestingDepth() const;
    // Whether every text and dictionary key is valid UTF-8.
    bool hasValidText() const;

    bool operator==(const PropertyList&) const = default;

private:
    Value value_;
};

} // namespace platform
