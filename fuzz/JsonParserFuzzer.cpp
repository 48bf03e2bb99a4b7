// JSON from the network and from files. Whatever parses must print and parse back to the same
// value, so that a value the system stores and reads again is the value it received.

#include "platform/core/JsonParser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto containers = platform::parseJson(text);
    const auto fragments = platform::parseJson(text, platform::JsonTopLevel::fragmentsAllowed);
    if (containers.ok() && (!fragments.ok() || *fragments != *containers)) {
        std::abort();
    }
    if (fragments.ok()) {
        const auto reparsed =
            platform::parseJson(fragments->dump(), platform::JsonTopLevel::fragmentsAllowed);
        if (!reparsed.ok() || *reparsed != *fragments) {
            std::abort();
        }
    }
    return 0;
}
