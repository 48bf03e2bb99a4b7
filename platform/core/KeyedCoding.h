#pragma once

#include <string>

namespace platform {

class KeyedArchiver;
class KeyedUnarchiver;

// An object that a keyed archive can hold. A class writes its own keys after those of its
// base (calling the base's encode first) and reads them back the same way in decode, which
// runs on an object freshly made by the unarchiver's list of allowed classes.
class KeyedCoding {
public:
    // The name the archive records, by which the unarchiver makes the object again.
    virtual std::string codingClassName() const = 0;
    virtual void encode(KeyedArchiver& archiver) const = 0;
    virtual void decode(KeyedUnarchiver& unarchiver) = 0;

protected:
    ~KeyedCoding() = default;
};

} // namespace platform
