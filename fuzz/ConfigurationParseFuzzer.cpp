// Configuration answers as the loader receives them: bytes parsed as JSON, then read into a fresh
// model and fresh ad settings; an unusable answer must leave the model empty. The widget screen's settings go
// to the app-group suite, so the process gets a home of its own that it removes when it ends.

#include "fuzz/FuzzProcess.h"
#include "platform/core/JsonParser.h"
#include "runtime/ConfigurationParse.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::prepareProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto json = platform::parseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json) {
        return 0;
    }
    const auto answer = std::make_shared<const platform::Json>(std::move(json).value());
    harrowmere::VelkApplication model;
    harrowmere::AdSettings adSettings;
    const auto parsed = harrowmere::parseConfiguration(answer, model, adSettings);
    // An unusable answer leaves the model as it was.
    if (!parsed &&
        (model.jsonVars != nullptr || !model.themes.empty() || !model.tabs.empty() ||
         !model.screens.empty() || !model.globalVariables.empty() || !model.globalSettings.empty())) {
        std::abort();
    }
    return 0;
}
