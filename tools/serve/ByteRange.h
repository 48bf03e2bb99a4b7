#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

namespace harrowmere::serve {

// The bytes of an answer that a "Range" header asks for.
struct ByteRange {
    std::uint64_t first = 0;
    std::uint64_t length = 0;
};
// The whole answer: no header, one the service does not take up (several ranges, another
// unit, bad syntax), as HTTP lets a server ignore a range it will not serve.
struct WholeAnswer {};
// A range that starts past the end: answered 416.
struct UnsatisfiableRange {};

using RequestedBytes = std::variant<WholeAnswer, ByteRange, UnsatisfiableRange>;

// One "bytes=FIRST-LAST", "bytes=FIRST-" or "bytes=-SUFFIX" of an answer of `size` bytes.
RequestedBytes requestedBytes(std::string_view rangeHeader, std::uint64_t size);

} // namespace harrowmere::serve
