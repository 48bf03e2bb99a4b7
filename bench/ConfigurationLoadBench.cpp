// Configuration answer to model to root interface, against nlohmann::json's bare parse of the
// same text.
#include "foundation/VelkViewController.h"
#include "platform/core/Bundle.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/FileContents.h"
#include "platform/core/JsonParser.h"
#include "runtime/AdSettings.h"
#include "runtime/ConfigurationParse.h"
#include "runtime/RootInterface.h"
#include "runtime/TextReplacement.h"
#include "runtime/VelkApplication.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using harrowmere::VelkApplication;
using platform::Json;

// Times the way from configuration text to root interface, beside a bare JSON parse of the same
// text. Both benchmarks get their text from one function, which picks the demo app or a generated
// configuration by the number of screens and keeps it, so that making the text stays out of the
// timed loop. The whole load registers an empty view controller for the class names first; each
// round then makes a model, shares it, parses the text, fills the model and builds the interface.
// The model has to be shared before the last step, which is handed no model.
class BenchScreen : public harrowmere::VelkViewController {};

// A screen as large as a designed menu of a dozen rows: about 2.5 kB of settings.
Json screenObject(int index) {
    Json rows = Json::array();
    // The links wrap at 2000, the screen count that the benchmarks ask for: row 3 of screen 1998
    // leads to (1998 + 3 + 1) % 2000, which is screen 2. With fewer screens some links would name
    // screens that do not exist.
    for (int row = 0; row < 17; ++row) {
        rows.push_back(
            {{"itemId", "row" + std::to_string(row)},
             {"itemNickname", "Row " + std::to_string(row) + " of screen " + std::to_string(index)},
             {"loadScreenWithItemId", "screen" + std::to_string((index + row + 1) % 2000)},
             {"imageURL",
              "https://images.example/menus/" + std::to_string(index) + "/" + std::to_string(row) + ".png"}});
    }
    return {{"itemId", "screen" + std::to_string(index)},
            {"itemType", "VelkA_design_menu"},
            {"itemNickname", "Screen " + std::to_string(index)},
            {"navBarTitleText", "Title " + std::to_string(index)},
            {"navBarBackgroundColor", "#336699"},
            {"backgroundColor", "#FFFFFF"},
            {"hideNavBar", "false"},
            {"childItems", std::move(rows)}};
}

std::string configurationText(int screenCount, int tabCount) {
    Json tabs = Json::array();
    // Tab n names screen n as its home, so there should be at least as many screens as tabs.
    for (int tab = 0; tab < tabCount; ++tab) {
        tabs.push_back({{"itemId", "tab" + std::to_string(tab)},
                        {"textLabel", "Tab " + std::to_string(tab)},
                        {"iconName", "tab.png"},
                        {"homeScreenItemId", "screen" + std::to_string(tab)}});
    }
    Json screens = Json::array();
    for (int index = 0; index < screenCount; ++index) {
        screens.push_back(screenObject(index));
    }
    // The advertising settings travel as one more entry among the screens, so the array holds
    // `screenCount` + 1 entries.
    screens.push_back(
        {{"itemId", "ads"}, {"itemType", "Quor_TeskAds"}, {"adsOn", "true"}, {"backIntRate", "10"}});
    const Json theme = {
        {"itemId", "theme"}, {"backgroundColor", "#112233"}, {"navBarBackgroundColor", "#445566"}};
    Json application = {{"itemId", "app"},
                        {"globalVariables", {{"score", {{"value", "0"}}}}},
                        {"Ostra_themes", Json::array({theme})},
                        {"Ostra_tabs", std::move(tabs)},
                        {"Ostra_screens", std::move(screens)}};
    const Json answer = {{"Ostra_appConfig", {{"Ostra_items", Json::array({std::move(application)})}}},
                         {"globalSettings", {{"adsOn", true}}}};
    return answer.dump();
}

// The demo app's configuration, its service address filled in.
std::string demoConfigurationText() {
    const auto contents = platform::readFileContents(platform::Bundle::main().resourcePath() / "demo" /
                                                     "apps" / "HARROWMEREDEMO01.json");
    return harrowmere::replacingEvery(contents.value_or(""), "{{service}}", "http://127.0.0.1:8");
}

// 0: the demo app; otherwise a generated configuration of that many screens.
const std::string& configuration(std::int64_t screens) {
    if (screens == 0) {
        static const std::string demo = demoConfigurationText();
        return demo;
    }
    // Made on the first call and kept, so the first count decides the text for the whole process.
    // Both benchmarks use 2000 as their only count besides 0; a second count would need a text of
    // its own.
    static const std::string generated = configurationText(static_cast<int>(screens), 3);
    return generated;
}

void bareParse(benchmark::State& state) {
    // Fetched before the loop, so the first call's work of reading or generating the text is not
    // timed.
    const std::string& text = configuration(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Json::parse(text));
    }
    // Lets the library report bytes per second, which makes the small and the large text
    // comparable.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void wholeLoad(benchmark::State& state) {
    // Registered once, outside the timing. The first name is the item type that the generated
    // screens carry.
    for (const char* name : {"VelkA_design_menu", "VelkViewController"}) {
        platform::ClassRegistry::shared().registerClass<BenchScreen>(name);
    }
    const std::string& text = configuration(state.range(0));
    harrowmere::AdSettings adSettings;
    for (auto _ : state) {
        // A new model each round, so that no round fills one that already holds the screens of the
        // round before. The advertising settings, in contrast, are shared by all rounds.
        auto model = std::make_shared<VelkApplication>();
        VelkApplication::setShared(model);
        auto parsed = platform::parseJson(text, platform::JsonTopLevel::fragmentsAllowed);
        const auto document = std::make_shared<const Json>(std::move(parsed).value());
        auto configuration = harrowmere::parseConfiguration(document, *model, adSettings);
        if (!configuration) {
            // SkipWithError only marks the run as failed and does not leave the loop, hence the
            // break.
            state.SkipWithError(configuration.error().message().c_str());
            break;
        }
        harrowmere::buildRootInterface();
        benchmark::DoNotOptimize(model->rootNav);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

} // namespace

// 0 stands for the demo app and 2000 for the generated screens. Both benchmarks take the same two
// arguments, so that each whole load has a bare parse of the same text to be compared with.
BENCHMARK(bareParse)->Arg(0)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(wholeLoad)->Arg(0)->Arg(2000)->Unit(benchmark::kMillisecond);
