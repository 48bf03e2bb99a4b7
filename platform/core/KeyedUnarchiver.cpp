#include "platform/core/KeyedUnarchiver.h"

#include "platform/core/PreferencesFile.h"
#include "platform/core/internal/KeyedArchiveFormat.h"

#include <string_view>
#include <utility>

namespace platform {

std::shared_ptr<KeyedCoding> KeyedClasses::make(std::string_view name) const {
    const auto found = factories_.find(name);
    return found == factories_.end() ? nullptr : found->second();
}

struct KeyedUnarchiver::Session {
    const KeyedClasses& allowed;
    std::size_t objects = 0;
    // The first failure ends the whole session's decoding.
    Result<void> outcome;
};

Result<std::shared_ptr<KeyedCoding>> KeyedUnarchiver::unarchivedObject(const Data& data,
                                                                       const KeyedClasses& allowed) {
    if (data.size() > kMaxArchiveBytes) {
        return Error{"The archive is too large."};
    }
    const auto archive =
        decodePreferences(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    if (!archive) {
        return Error{"The data is not a keyed archive."};
    }
    const auto member = [&](std::string_view key) -> const PropertyList* {
        const auto found = archive->find(key);
        return found == archive->end() ? nullptr : &found->second;
    };
    const PropertyList* format = member(keyedarchive::kFormatKey);
    const PropertyList* version = member(keyedarchive::kVersionKey);
    const PropertyList* root = member(keyedarchive::kRootKey);
    if (format == nullptr || format->as<std::string>() == nullptr ||
        *format->as<std::string>() != keyedarchive::kFormatName || root == nullptr) {
        return Error{"The data is not a keyed archive."};
    }
    if (version == nullptr || version->as<std::int64_t>() == nullptr ||
        *version->as<std::int64_t>() != keyedarchive::kVersion) {
        return Error{"The keyed archive is of another version."};
    }
    Session session{allowed, 0, {}};
    static const PropertyList::Dictionary none;
    KeyedUnarchiver top(session, none, 0);
    auto object = top.decoded(*root);
    TRY(session.outcome);
    return object;
}

std::shared_ptr<KeyedCoding> KeyedUnarchiver::decoded(const PropertyList& object) {
    if (!session_.outcome) {
        return nullptr;
    }
    const auto* values = object.as<PropertyList::Dictionary>();
    if (values == nullptr) {
        fail("An archived object is not a dictionary.");
        return nullptr;
    }
    if (depth_ + 1 > kMaxObjectDepth) {
        fail("The archive nests objects too deeply.");
        return nullptr;
    }
    if (++session_.objects > kMaxObjects) {
        fail("The archive holds too many objects.");
        return nullptr;
    }
    const auto className = values->find(keyedarchive::kClassKey);
    const std::string* name = className == values->end() ? nullptr : className->second.as<std::string>();
    if (name == nullptr) {
        fail("An archived object has no class.");
        return nullptr;
    }
    auto made = session_.allowed.make(*name);
    if (made == nullptr) {
        fail("The archive holds an object of the class " + *name + ", which is not allowed here.");
        return nullptr;
    }
    KeyedUnarchiver reader(session_, *values, depth_ + 1);
    made->decode(reader);
    return session_.outcome ? made : nullptr;
}

void KeyedUnarchiver::fail(std::string reason) {
    if (session_.outcome) {
        session_.outcome = Error{std::move(reason)};
    }
}

const PropertyList* KeyedUnarchiver::value(std::string_view key) const {
    if (key.empty() || key.front() == '$') {
        return nullptr;
    }
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

bool KeyedUnarchiver::containsValue(std::string_view key) const {
    return value(key) != nullptr;
}

namespace {

template <class T> std::optional<T> typed(const PropertyList* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    const T* typedValue = value->as<T>();
    return typedValue == nullptr ? std::nullopt : std::optional<T>(*typedValue);
}

} // namespace

std::optional<bool> KeyedUnarchiver::decodeBool(std::string_view key) const {
    return typed<bool>(value(key));
}

std::optional<std::int64_t> KeyedUnarchiver::decodeInteger(std::string_view key) const {
    return typed<std::int64_t>(value(key));
}

std::optional<double> KeyedUnarchiver::decodeDouble(std::string_view key) const {
    if (const auto integer = decodeInteger(key)) {
        return static_cast<double>(*integer);
    }
    return typed<double>(value(key));
}

std::optional<std::string> KeyedUnarchiver::decodeString(std::string_view key) const {
    return typed<std::string>(value(key));
}

std::optional<std::vector<double>> KeyedUnarchiver::decodeDoubles(std::string_view key,
                                                                  std::size_t count) const {
    const auto array = typed<PropertyList::Array>(value(key));
    if (!array || array->size() != count) {
        return std::nullopt;
    }
    std::vector<double> numbers;
    numbers.reserve(count);
    for (const PropertyList& element : *array) {
        if (const double* real = element.as<double>()) {
            numbers.push_back(*real);
        } else if (const std::int64_t* integer = element.as<std::int64_t>()) {
            numbers.push_back(static_cast<double>(*integer));
        } else {
            return std::nullopt;
        }
    }
    return numbers;
}

std::optional<Data> KeyedUnarchiver::decodeData(std::string_view key) const {
    return typed<Data>(value(key));
}

std::shared_ptr<KeyedCoding> KeyedUnarchiver::decodeObject(std::string_view key) {
    const PropertyList* object = value(key);
    return object == nullptr ? nullptr : decoded(*object);
}

const PropertyList::Array* KeyedUnarchiver::objectList(std::string_view key) {
    const PropertyList* list = value(key);
    if (list == nullptr) {
        return nullptr;
    }
    const auto* array = list->as<PropertyList::Array>();
    if (array == nullptr) {
        fail("An archived list of objects is not a list.");
    }
    return array;
}

std::vector<std::shared_ptr<KeyedCoding>> KeyedUnarchiver::decodeObjects(std::string_view key) {
    std::vector<std::shared_ptr<KeyedCoding>> objects;
    const auto* array = objectList(key);
    if (array == nullptr) {
        return objects;
    }
    for (const PropertyList& object : *array) {
        auto made = decoded(object);
        if (made == nullptr) {
            return {};
        }
        objects.push_back(std::move(made));
    }
    return objects;
}

std::vector<Result<std::shared_ptr<KeyedCoding>>> KeyedUnarchiver::decodeEachObject(std::string_view key) {
    std::vector<Result<std::shared_ptr<KeyedCoding>>> objects;
    const auto* array = session_.outcome ? objectList(key) : nullptr;
    if (array == nullptr) {
        return objects;
    }
    for (const PropertyList& object : *array) {
        auto made = decoded(object);
        if (!session_.outcome) {
            // What went wrong stays inside this object: what it made is dropped with it.
            objects.emplace_back(session_.outcome.error());
            session_.outcome = {};
        } else {
            objects.emplace_back(std::move(made));
        }
    }
    return objects;
}

} // namespace platform
