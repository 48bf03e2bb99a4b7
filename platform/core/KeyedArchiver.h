#pragma once

#include "platform/core/KeyedCoding.h"
#include "platform/core/PropertyList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Writes an object graph into archive data: each object as its class name and the values
// it writes under its own keys, nested objects inline. Keys beginning with "$" belong to the
// archive itself and are not written.
class KeyedArchiver {
public:
    static Data archivedData(const KeyedCoding& root);

    void encodeBool(std::string_view key, bool value);
    void encodeInteger(std::string_view key, std::int64_t value);
    void encodeDouble(std::string_view key, double value);
    void encodeString(std::string_view key, std::string value);
    // A fixed group of numbers, such as a rectangle's.
    void encodeDoubles(std::string_view key, const std::vector<double>& values);
    void encodeData(std::string_view key, Data value);
    void encodeObject(std::string_view key, const KeyedCoding& object);
    void encodeObjects(std::string_view key, const std::vector<const KeyedCoding*>& objects);

private:
    KeyedArchiver() = default;
    static PropertyList::Dictionary encoded(const KeyedCoding& object);
    void put(std::string_view key, PropertyList value);

    PropertyList::Dictionary values_;
};

} // namespace platform
