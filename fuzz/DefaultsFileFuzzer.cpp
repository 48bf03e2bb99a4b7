// User-defaults files as another run or a damaged disk may leave them: a file that reads gives
// values that write back to a file that reads to the same values (compared as written, since
// a real that is not a number equals nothing).

#include "platform/core/PreferencesFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto values =
        platform::decodePreferences(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!values) {
        return 0;
    }
    const std::string written = platform::encodePreferences(*values);
    const auto again = platform::decodePreferences(written);
    if (!again || platform::encodePreferences(*again) != written) {
        std::abort();
    }
    return 0;
}
