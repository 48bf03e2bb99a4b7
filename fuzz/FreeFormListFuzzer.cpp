// The element list of a free-form screen of the second key set: JSON, as the configuration
// holds it, built into views, laid out and drawn.

#include "fuzz/FreeFormScreenFuzzing.h"
#include "fuzz/FuzzProcess.h"
#include "platform/core/JsonParser.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::prepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto elements = platform::parseJson(std::string_view(reinterpret_cast<const char*>(data), size),
                                        platform::JsonTopLevel::fragmentsAllowed);
    if (elements) {
        fuzzing::showFreeFormScreen("VelkUltimateHomeScreen", std::move(elements).value());
    }
    return 0;
}
