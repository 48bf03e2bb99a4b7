// A JSON file of 100,000 keys opened in the add-on workshop's explorer: read, parsed in its
// order, and its first screen of rows laid out on a phone.

#include "addons/AddonKinds.h"
#include "addons/VelkJSONExplorer.h"
#include "addons/VelkJSONExplorerViewController.h"
#include "foundation/VelkNavigationController.h"
#include "foundation/VelkWindow.h"
#include "platform/core/AppHome.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Url.h"
#include "platform/ui/application/Screen.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace harrowmere;

void jsonOfManyKeysOpenedInTheExplorer(benchmark::State& state) {
    const auto keys = state.range(0);
    const auto home = std::filesystem::temp_directory_path() / "harrowmere-json-explorer-bench";
    platform::AppHome::shared().setRoot(home);
    registerAddonKinds(platform::ClassRegistry::shared());
    const auto file = platform::AppHome::shared().documents() / "many.json";
    {
        // The stream lives in its own block so that it is closed, and its last buffer written,
        // before the explorer reads the file.
        std::ofstream out(file, std::ios::binary);
        out << "{";
        for (std::int64_t key = 0; key < keys; ++key) {
            // Key 7 is written as "key7":{"value":7}. Only the first entry goes without a leading
            // comma.
            out << (key == 0 ? "" : ",") << "\"key" << key << "\":{\"value\":" << key << "}";
        }
        out << "}";
    }
    const auto window = std::make_shared<VelkWindow>(platform::ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    auto& explorer = *VelkJSONExplorer::shared();
    for (auto _ : state) {
        const auto screen =
            explorer.initExplorerAndGetViewControllerForJSONFileAtURL(platform::Url::fileUrl(file), nullptr);
        if (screen == nullptr) {
            state.SkipWithError("the explorer did not open the file");
            break;
        }
        window->setRootViewController(
            platform::ui::NavigationController::withRoot<VelkNavigationController>(screen));
        window->layoutIfNeeded();
        // Guards against timing a partly loaded file: the first section must have one row for each
        // top-level key.
        if (screen->tableView->numberOfRowsInSection(0) != keys) {
            state.SkipWithError("the explorer does not show every key");
            break;
        }
        // The window and the shared explorer would both carry this pass's state into the next.
        // Letting go of it here means each pass opens the file afresh, and the release is part of
        // the measured time.
        window->setRootViewController(nullptr);
        explorer.jsonObject.reset();
    }
    std::filesystem::remove_all(home);
}
// Two sizes, ten times apart, show how the opening time grows with the number of keys.
BENCHMARK(jsonOfManyKeysOpenedInTheExplorer)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
