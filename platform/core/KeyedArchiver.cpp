#include "platform/core/KeyedArchiver.h"

#include "platform/core/PreferencesFile.h"
#include "platform/core/internal/KeyedArchiveFormat.h"

namespace platform {

Data KeyedArchiver::archivedData(const KeyedCoding& root) {
    PropertyList::Dictionary archive;
    archive.emplace(keyedarchive::kFormatKey, std::string(keyedarchive::kFormatName));
    archive.emplace(keyedarchive::kVersionKey, keyedarchive::kVersion);
    archive.emplace(keyedarchive::kRootKey, encoded(root));
    const std::string text = encodePreferences(archive);
    return Data(text.begin(), text.end());
}

PropertyList::Dictionary KeyedArchiver::encoded(const KeyedCoding& object) {
    KeyedArchiver archiver;
    object.encode(archiver);
    archiver.values_.insert_or_assign(std::string(keyedarchive::kClassKey), object.codingClassName());
    return std::move(archiver.values_);
}

void KeyedArchiver::put(std::string_view key, PropertyList value) {
    if (key.empty() || key.front() == '$') {
        return;
    }
    values_.insert_or_assign(std::string(key), std::move(value));
}

void KeyedArchiver::encodeBool(std::string_view key, bool value) {
    put(key, value);
}

void KeyedArchiver::encodeInteger(std::string_view key, std::int64_t value) {
    put(key, value);
}

void KeyedArchiver::encodeDouble(std::string_view key, double value) {
    put(key, value);
}

void KeyedArchiver::encodeString(std::string_view key, std::string value) {
    put(key, std::move(value));
}

void KeyedArchiver::encodeDoubles(std::string_view key, const std::vector<double>& values) {
    put(key, PropertyList::Array(values.begin(), values.end()));
}

void KeyedArchiver::encodeData(std::string_view key, Data value) {
    put(key, std::move(value));
}

void KeyedArchiver::encodeObject(std::string_view key, const KeyedCoding& object) {
    put(key, encoded(object));
}

void KeyedArchiver::encodeObjects(std::string_view key, const std::vector<const KeyedCoding*>& objects) {
    PropertyList::Array array;
    array.reserve(objects.size());
    for (const KeyedCoding* object : objects) {
        array.emplace_back(encoded(*object));
    }
    put(key, std::move(array));
}

} // namespace platform
