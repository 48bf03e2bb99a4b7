#pragma once

#include <cstdint>
#include <string_view>

namespace platform::keyedarchive {

// The archive's own keys, shared by the archiver and the unarchiver.
inline constexpr std::string_view kFormatKey = "$archiver";
inline constexpr std::string_view kFormatName = "HarrowmereKeyedArchive";
inline constexpr std::string_view kVersionKey = "$version";
inline constexpr std::int64_t kVersion = 1;
inline constexpr std::string_view kRootKey = "$root";
inline constexpr std::string_view kClassKey = "$class";

} // namespace platform::keyedarchive
