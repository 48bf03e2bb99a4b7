// Configuration answers as the loader receives them: bytes parsed as JSON, then read into a fresh
// model and fresh ad settings; an unusable answer must leave the model empty. The widget screen's settings go
// to the app-group suite, so the process gets a home of its own that it removes when it ends.

#include "platform/core/AppHome.h"
#include "platform/core/JsonParser.h"
#include "runtime/ConfigurationParse.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace {

std::filesystem::path& temporaryHome() {
    static std::filesystem::path home;
    return home;
}

void removeTemporaryHome() {
    std::error_code ignored;
    std::filesystem::remove_all(temporaryHome(), ignored);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "harrowmere-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    temporaryHome() = pattern;
    platform::AppHome::shared().setRoot(temporaryHome());
    std::atexit(removeTemporaryHome);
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
