#include "tests/app/program/ProgramProcess.h"
#include "tools/serve/ConfigurationService.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace harrowmere::program {
namespace {

namespace fs = std::filesystem;
using fixtures::runHarrowmere;

// The starter folder of the authors' reference, served as an author would serve it: every tab
// shows, the menu's rows open their screens and the canvas's action and rule run, on a phone
// and on a tablet. Its web pages start the engine, whose first start takes a while on a busy
// machine.
class StarterConfigurationTest : public fixtures::WorkFolderTest,
                                 public ::testing::WithParamInterface<const char*> {};

TEST_P(StarterConfigurationTest, EveryTabShowsAndTheCanvasRuleFires) {
    const auto service =
        serve::ConfigurationService::start(fs::path(HARROWMERE_SOURCE_DIR) / "docs/examples/starter");
    ASSERT_NE(service, nullptr);
    const auto outcome = runHarrowmere(
        {"--headless", "--device", GetParam(), "--data-url", service->dataURL("STARTER01"), "--script", "-"},
        work,
        "wait-for Welcome page\n"
        "tap Would you rather\n"
        "wait-for Skip\n"
        "back\n"
        "wait-for Say hello\n"
        "tap Say hello\n"
        "wait-for This alert is an action item: it opens no screen.\n"
        "tap OK\n"
        "tap Welcome page\n"
        "wait-for Welcome\n"
        "back\n"
        "tab About\n"
        "wait-for Starter app 30\n"
        "tab Quiz\n"
        "wait-for 0 pts\n"
        "tab Canvas\n"
        "wait-for Tap three times\n"
        "tap Tap me\n"
        "tap Tap me\n"
        "tap Tap me\n"
        "wait-for Three taps: the rule fired\n"
        "expect 3.0\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
}

INSTANTIATE_TEST_SUITE_P(Devices, StarterConfigurationTest, ::testing::Values("phone", "tablet"));

} // namespace
} // namespace harrowmere::program
