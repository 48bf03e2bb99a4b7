// A free-form screen of 500 elements in the first key set's escaped text: parsed, built into
// views, laid out on its canvas and drawn once, as its first frame on a phone.

#include "builder/screens/BuilderKinds.h"
#include "builder/screens/VelkUltimateScreenCreator.h"
#include "foundation/VelkNavigationController.h"
#include "foundation/VelkWindow.h"
#include "platform/core/AppHome.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/JsonAccess.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/rendering/Renderer.h"
#include "runtime/AdSettings.h"
#include "runtime/ConfigurationItems.h"
#include "runtime/VelkApplication.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

namespace {

using namespace harrowmere;

// The text is built from this count and each finished screen is checked against it. Four to a row,
// 500 elements make 125 rows, so the last row starts at 124 * 30 = 3720 points.
constexpr int elementCount = 500;

// Labels, buttons and text fields in rows of four down a long canvas; the escapes are the
// configuration's ("##" quotes, "&&" and "%%" braces).
std::string elementsText() {
    std::string text = "[";
    for (int index = 0; index < elementCount; ++index) {
        // Element 5 lands at left 80, top 30. The cells are 80 by 30 and the elements 76 by 26,
        // which leaves a gap of 4 points both ways.
        const int left = (index % 4) * 80;
        const int top = (index / 4) * 30;
        const char* kinds[] = {"label", "button", "textField"};
        const std::string kind = kinds[index % 3];
        // In a colour value the first two of the three hash marks are the escaped quote and the
        // third belongs to the colour, so "###1E3A5F" opens the string "#1E3A5F".
        text += std::string(index == 0 ? "" : ",") + "&&##itemType##:##" + kind +
                "##,##elementText##:##Element " + std::to_string(index) +
                "##,##elementBackgroundColor##:###" + (index % 2 ? "F2A65A" : "1E3A5F") +
                "##,##elementFontColor##:###FFFFFF##,##elementFontSize##:##12##,##elementLeft##:##" +
                std::to_string(left) + "##,##elementTop##:##" + std::to_string(top) +
                "##,##elementWidth##:##76##,##elementHeight##:##26##%%";
    }
    return text + "]";
}

void freeFormScreenToFirstFrame(benchmark::State& state) {
    const auto home = std::filesystem::temp_directory_path() / "harrowmere-free-form-bench";
    platform::AppHome::shared().setRoot(home);
    AdSettings::shared().adsOn = false;
    registerBuilderKinds(platform::ClassRegistry::shared());
    auto document = std::make_shared<platform::Json>(platform::Json::object());
    (*document)["itemId"] = "canvas";
    (*document)["itemType"] = "Velk_ultimatScreenCreator";
    (*document)["removeLoadingIndicator"] = "true";
    (*document)["elements"] = elementsText();
    // The item is made once, outside the loop, so turning the document into an item is not part of
    // the measured time.
    const auto item = makeScreen(document, *document);
    const auto window = std::make_shared<VelkWindow>(platform::ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    for (auto _ : state) {
        // Each pass needs a new screen: one that already held its views would skip the work being
        // timed.
        auto screen = platform::ClassRegistry::shared().makeKindOf<VelkUltimateScreenCreator>(
            "Velk_ultimatScreenCreator");
        screen->setScreenData(item);
        window->setRootViewController(
            platform::ui::NavigationController::withRoot<VelkNavigationController>(screen));
        window->layoutIfNeeded();
        auto frame = platform::ui::Renderer::render(*window, 2);
        benchmark::DoNotOptimize(frame);
        // A screen with missing elements would give a flattering time, so the count is checked in
        // each pass. SkipWithError does not leave the loop by itself, hence the break.
        if (screen->elements().size() != elementCount) {
            state.SkipWithError("the screen did not build every element");
            break;
        }
    }
    // The window still holds the last screen here; it gives it up before the home folder is
    // removed.
    window->setRootViewController(nullptr);
    std::filesystem::remove_all(home);
}
BENCHMARK(freeFormScreenToFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace
