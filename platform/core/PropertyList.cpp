#include "platform/core/PropertyList.h"

#include "platform/core/Utf8.h"

#include <algorithm>
#include <chrono>

namespace platform {

Date Date::now() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return Date{std::chrono::duration<double>(sinceEpoch).count()};
}

std::optional<PropertyList> PropertyList::fromJson(const Json& json) {
    switch (json.type()) {
    case Json::value_t::string:
        return PropertyList(json.get<std::string>());
    case Json::value_t::boolean:
        return PropertyList(json.get<bool>());
    case Json::value_t::number_integer:
        return PropertyList(json.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        if (const std::optional<std::int64_t> integer = jsonInteger(json)) {
            return PropertyList(*integer);
        }
        return PropertyList(json.get<double>());
    case Json::value_t::number_float:
        return PropertyList(json.get<double>());
    case Json::value_t::array: {
        Array array;
        for (const Json& element : json) {
            std::optional<PropertyList> converted = fromJson(element);
            if (!converted) {
                return std::nullopt;
            }
            array.push_back(std::move(*converted));
        }
        return PropertyList(std::move(array));
    }
    case Json::value_t::object: {
        Dictionary dictionary;
        for (const auto& [key, member] : json.items()) {
            std::optional<PropertyList> converted = fromJson(member);
            if (!converted) {
                return std::nullopt;
            }
            dictionary.emplace(key, std::move(*converted));
        }
        return PropertyList(std::move(dictionary));
    }
    default:
        return std::nullopt;
    }
}

int PropertyList::nestingDepth() const {
    int deepest = 0;
    if (const Array* array = as<Array>()) {
        for (const PropertyList& element : *array) {
            deepest = std::max(deepest, element.nestingDepth());
        }
        return deepest + 1;
    }
    if (const Dictionary* dictionary = as<Dictionary>()) {
        for (const auto& [key, member] : *dictionary) {
            deepest = std::max(deepest, member.nestingDepth());
        }
        return deepest + 1;
    }
    return 0;
}

bool PropertyList::hasValidText() const {
    if (const std::string* text = as<std::string>()) {
        return isValidUtf8(*text);
    }
    if (const Array* array = as<Array>()) {
        return std::all_of(array->begin(), array->end(),
                           [](const PropertyList& e) { return e.hasValidText(); });
    }
    if (const Dictionary* dictionary = as<Dictionary>()) {
        return std::all_of(dictionary->begin(), dictionary->end(), [](const auto& entry) {
            return isValidUtf8(entry.first) && entry.second.hasValidText();
        });
    }
    return true;
}

} // namespace platform
