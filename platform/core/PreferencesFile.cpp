#include "platform/core/PreferencesFile.h"

#include "platform/core/JsonParser.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace platform {

namespace {

constexpr std::string_view base64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64Encoded(const Data& data) {
    std::string text;
    text.reserve((data.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < data.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, data.size() - i);
        std::uint32_t group = static_cast<std::uint32_t>(data[i]) << 16;
        if (count > 1) {
            group |= static_cast<std::uint32_t>(data[i + 1]) << 8;
        }
        if (count > 2) {
            group |= data[i + 2];
        }
        for (std::size_t k = 0; k < 4; ++k) {
            text += k <= count ? base64Alphabet[(group >> (18 - 6 * k)) & 0x3F] : '=';
        }
    }
    return text;
}

std::optional<Data> base64Decoded(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    Data data;
    data.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t group = 0;
        std::size_t padding = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            std::uint32_t sextet = 0;
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                ++padding;
            } else if (const std::size_t index = base64Alphabet.find(c);
                       padding == 0 && index != std::string_view::npos) {
                sextet = static_cast<std::uint32_t>(index);
            } else {
                return std::nullopt;
            }
            group = (group << 6) | sextet;
        }
        data.push_back(static_cast<std::uint8_t>(group >> 16));
        if (padding < 2) {
            data.push_back(static_cast<std::uint8_t>(group >> 8));
        }
        if (padding < 1) {
            data.push_back(static_cast<std::uint8_t>(group));
        }
    }
    return data;
}

Json encodedReal(double real) {
    if (std::isnan(real)) {
        return "nan";
    }
    if (std::isinf(real)) {
        return real < 0 ? "-inf" : "inf";
    }
    return real;
}

std::optional<double> decodedReal(const Json& json) {
    if (const std::optional<double> number = jsonNumber(json)) {
        return number;
    }
    const std::optional<std::string> text = jsonText(json);
    if (text == "nan") {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (text == "inf") {
        return std::numeric_limits<double>::infinity();
    }
    if (text == "-inf") {
        return -std::numeric_limits<double>::infinity();
    }
    return std::nullopt;
}

Json encoded(const PropertyList& value) {
    return std::visit(
        [](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return {{"text", v}};
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return {{"integer", v}};
            } else if constexpr (std::is_same_v<T, double>) {
                return {{"real", encodedReal(v)}};
            } else if constexpr (std::is_same_v<T, bool>) {
                return {{"boolean", v}};
            } else if constexpr (std::is_same_v<T, Date>) {
                return {{"date", encodedReal(v.secondsSince1970)}};
            } else if constexpr (std::is_same_v<T, Data>) {
                return {{"data", base64Encoded(v)}};
            } else if constexpr (std::is_same_v<T, PropertyList::Array>) {
                Json array = Json::array();
                for (const PropertyList& element : v) {
                    array.push_back(encoded(element));
                }
                return {{"array", std::move(array)}};
            } else {
                Json dictionary = Json::object();
                for (const auto& [key, member] : v) {
                    dictionary[key] = encoded(member);
                }
                return {{"dictionary", std::move(dictionary)}};
            }
        },
        value.value());
}

std::optional<PropertyList::Dictionary> decodedDictionary(const Json& json);

std::optional<PropertyList> decoded(const Json& json) {
    if (!json.is_object() || json.size() != 1) {
        return std::nullopt;
    }
    const std::string& type = json.begin().key();
    const Json& content = json.begin().value();
    if (type == "text") {
        if (std::optional<std::string> text = jsonText(content)) {
            return PropertyList(std::move(*text));
        }
    } else if (type == "integer") {
        if (content.is_number_integer()) {
            if (const std::optional<std::int64_t> integer = jsonInteger(content)) {
                return PropertyList(*integer);
            }
        }
    } else if (type == "real") {
        if (const std::optional<double> real = decodedReal(content)) {
            return PropertyList(*real);
        }
    } else if (type == "boolean") {
        if (const std::optional<bool> boolean = jsonBoolean(content)) {
            return PropertyList(*boolean);
        }
    } else if (type == "date") {
        if (const std::optional<double> seconds = decodedReal(content)) {
            return PropertyList(Date{*seconds});
        }
    } else if (type == "data") {
        if (const std::optional<std::string> text = jsonText(content)) {
            if (std::optional<Data> data = base64Decoded(*text)) {
                return PropertyList(std::move(*data));
            }
        }
    } else if (type == "array" && content.is_array()) {
        PropertyList::Array array;
        for (const Json& element : content) {
            std::optional<PropertyList> value = decoded(element);
            if (!value) {
                return std::nullopt;
            }
            array.push_back(std::move(*value));
        }
        return PropertyList(std::move(array));
    } else if (type == "dictionary") {
        if (std::optional<PropertyList::Dictionary> dictionary = decodedDictionary(content)) {
            return PropertyList(std::move(*dictionary));
        }
    }
    return std::nullopt;
}

std::optional<PropertyList::Dictionary> decodedDictionary(const Json& json) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    PropertyList::Dictionary dictionary;
    for (const auto& [key, member] : json.items()) {
        std::optional<PropertyList> value = decoded(member);
        if (!value) {
            return std::nullopt;
        }
        dictionary.emplace(key, std::move(*value));
    }
    return dictionary;
}

} // namespace

std::string encodePreferences(const PropertyList::Dictionary& domain) {
    Json file = Json::object();
    for (const auto& [key, value] : domain) {
        file[key] = encoded(value);
    }
    return file.dump(1, '\t') + "\n";
}

Result<PropertyList::Dictionary> decodePreferences(std::string_view text) {
    const Json json = TRY(parseJson(text));
    std::optional<PropertyList::Dictionary> domain = decodedDictionary(json);
    if (!domain) {
        return Error{"The file does not hold user defaults."};
    }
    return std::move(*domain);
}

} // namespace platform
