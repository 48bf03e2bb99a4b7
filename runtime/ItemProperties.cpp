#include "runtime/ItemProperties.h"

namespace harrowmere::item_value {
namespace {

template <class Value> bool assignOptional(std::optional<Value>& property, ItemValue& value) {
    if (std::holds_alternative<std::monostate>(value)) {
        property.reset();
        return true;
    }
    auto* given = std::get_if<Value>(&value);
    if (given == nullptr) {
        return false;
    }
    property = std::move(*given);
    return true;
}

template <class Value> ItemValue ofOptional(const std::optional<Value>& property) {
    return property ? ItemValue(*property) : ItemValue();
}

} // namespace

ItemValue of(const std::string& text) {
    return text;
}

ItemValue of(const std::optional<platform::graphics::Color>& color) {
    return ofOptional(color);
}

ItemValue of(const std::optional<platform::Url>& url) {
    return ofOptional(url);
}

ItemValue of(const JsonVars& dictionary) {
    return dictionary ? ItemValue(dictionary) : ItemValue();
}

bool assign(std::string& property, ItemValue& value) {
    auto* text = std::get_if<std::string>(&value);
    if (text == nullptr) {
        return false;
    }
    property = std::move(*text);
    return true;
}

bool assign(std::optional<platform::graphics::Color>& property, ItemValue& value) {
    return assignOptional(property, value);
}

bool assign(std::optional<platform::Url>& property, ItemValue& value) {
    return assignOptional(property, value);
}

bool assign(JsonVars& property, ItemValue& value) {
    if (std::holds_alternative<std::monostate>(value)) {
        property.reset();
        return true;
    }
    auto* dictionary = std::get_if<JsonVars>(&value);
    if (dictionary == nullptr || *dictionary == nullptr || !(*dictionary)->is_object()) {
        return false;
    }
    property = std::move(*dictionary);
    return true;
}

} // namespace harrowmere::item_value
