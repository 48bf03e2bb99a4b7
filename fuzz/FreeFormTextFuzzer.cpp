// The elements of a free-form screen of the first key set: the configuration's escaped text
// ("##" quotes, "&&" and "%%" braces), parsed, built into views, laid out and drawn.

#include "fuzz/FreeFormScreenFuzzing.h"
#include "fuzz/FuzzProcess.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::prepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::showFreeFormScreen("Velk_ultimatScreenCreator",
                                std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
