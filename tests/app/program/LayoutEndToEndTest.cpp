#include "tests/app/program/FixtureService.h"
#include "tests/app/program/ProgramProcess.h"

#include <gtest/gtest.h>

namespace harrowmere::program {
namespace {

using fixtures::hasLineWith;

// Screens designed at a phone's size, shown on other sizes: every control within reach and
// every text within its place.
class LayoutEndToEndTest : public fixtures::FixtureServiceTest {
protected:
    fixtures::ProgramOutcome run(const std::string& script, std::vector<std::string> options = {}) {
        options.insert(options.begin(),
                       {"--headless", "--data-url", service->dataURL("LAYOUT"), "--script", "-"});
        return fixtures::runHarrowmere(options, work, script,
                                       "HARROWMERE_FLIGHTS_SERVICE='" + service->address() + "'");
    }
};

TEST_F(LayoutEndToEndTest, FlightStatusSpansTheScreenOnATabletAndKeepsItsPhoneLayout) {
    const struct {
        const char* device;
        std::vector<const char*> lines;
    } cases[] = {
        {"tablet",
         {"TextField (16,104 736x36)", "Button (16,152 240x36) \"Yesterday\"",
          "Button (264,152 240x36) \"Today\"", "Button (512,152 240x36) \"Tomorrow\"",
          "VelkAirlineTrackerResultsView (0,200 768x720)", "Label (150,244 593x22) \"Quayside Air\""}},
        {"phone",
         {"TextField (16,104 343x36)", "Button (16,152 109x36) \"Yesterday\"",
          "Button (133,152 109x36) \"Today\"", "Button (250,152 109x36) \"Tomorrow\"",
          "VelkAirlineTrackerResultsView (0,200 375x363)", "Label (150,244 200x22) \"Quayside Air\""}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.device);
        const auto outcome = run("wait-for Departures\n"
                                 "tap 100 120\n"
                                 "type 117\n"
                                 "tap Today\n"
                                 "wait-for Quayside Air\n"
                                 "dump -\n",
                                 {"--device", test.device});
        ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
        for (const char* line : test.lines) {
            EXPECT_TRUE(hasLineWith(outcome.standardOutput, {line})) << line << "\n"
                                                                     << outcome.standardOutput;
        }
    }
}

} // namespace
} // namespace harrowmere::program
