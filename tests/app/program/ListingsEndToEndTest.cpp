#include "tests/app/program/FixtureService.h"
#include "tests/app/program/ProgramProcess.h"
#include "tools/serve/ConfigurationService.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace harrowmere::program {
namespace {

namespace fs = std::filesystem;

// The classified listings and the places near the device as a person meets them, served by the
// configuration service. Of the classified-ads site's cities, Anchorage and Seattle have posts,
// Portland, Oregon has no site (404) and Portland, Maine answers a page that is no answer of
// the site. The first tab asks about the location first.
class ListingsEndToEndTest : public fixtures::WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        service = fixtures::startSourceService("tests/app/program/listings");
        ASSERT_NE(service, nullptr);
    }

    fixtures::ProgramOutcome run(const std::string& script, const std::vector<std::string>& arguments = {}) {
        return fixtures::runScript(service->dataURL("LISTINGS"), work, script, arguments,
                                   "HARROWMERE_CLASSIFIEDS_SITE='" + service->address() + "/site/{city}'");
    }

    std::unique_ptr<serve::ConfigurationService> service;
};

// Each picker is closed with a tap on the dimmed list above it.
TEST_F(ListingsEndToEndTest, AFailedAnswerForANewCityEmptiesTheListAndNamesTheCity) {
    const auto outcome = run("wait-for Use Current Location\n"
                             "tap Don't Use Location\n"
                             "pick Seattle, Washington\n"
                             "tap 180 200\n"
                             "wait-for Seattle kayak\n"
                             "expect Seattle\n"
                             "tap Seattle\n"
                             "pick Portland, Oregon\n"
                             "tap 180 200\n"
                             "wait-for Could not load posts for Portland.\n"
                             "expect-not Seattle kayak\n"
                             "expect Portland\n"
                             "tap Portland\n"
                             "pick Seattle, Washington\n"
                             "tap 180 200\n"
                             "wait-for Seattle kayak\n"
                             "tap Seattle\n"
                             "pick Portland, Maine\n"
                             "tap 180 200\n"
                             "wait-for Could not load posts for Portland.\n"
                             "expect-not Seattle kayak\n"
                             // The filtered listing's first search, for the city the browser stored.
                             "tab Filtered\n"
                             "tap OK\n"
                             "wait-for Could not load posts for Portland.\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
    EXPECT_NE(outcome.standardError.find("classifieds: 127.0.0.1 answered 404"), std::string::npos)
        << outcome.standardError;
    EXPECT_NE(outcome.standardError.find("classifieds: the answer of 127.0.0.1 could not be read"),
              std::string::npos)
        << outcome.standardError;
}

// A wheel let go shows its row as selected: closing the city picker, or applying the filter
// page, takes that row, turned or not.
TEST_F(ListingsEndToEndTest, PickersTakeTheRowTheirWheelShows) {
    const auto outcome = run("wait-for Use Current Location\n"
                             "tap Don't Use Location\n"
                             "expect Anchorage, Alaska\n"
                             "tap 180 200\n"
                             "wait-for Anchorage canoe\n"
                             "tab Filtered\n"
                             "tap OK\n"
                             "wait-for Anchorage canoe\n"
                             "tap 352 42\n"
                             "tap Apply Filters\n"
                             "wait 1\n"
                             "swipe up Anchorage, Alaska\n"
                             "expect San Diego, California\n"
                             "tap Apply Filters\n"
                             "tap Close\n"
                             "wait-for Could not load posts for San Diego.\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
}

// The search lists every place, also those whose coordinates lie off the globe.
TEST_F(ListingsEndToEndTest, APlaceOffTheGlobeShowsNoDistance) {
    const auto outcome = run("wait-for Use Current Location\n"
                             "tap Don't Use Location\n"
                             "tab Near me\n"
                             "tap OK\n"
                             "wait-for Pier cafe\n"
                             "expect 0.69\n"
                             "tap 187 86\n"
                             "type Pier\n"
                             "expect Pier pole\n"
                             "expect Pier giant\n"
                             "expect-not nan\n",
                             {"--location", "47.6,-122.33"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
}

TEST_F(ListingsEndToEndTest, AnEmptyNearMeListSaysWhy) {
    const std::string script = "wait-for Use Current Location\n"
                               "tap Don't Use Location\n"
                               "tab Near me\n"
                               "tap OK\n";
    const auto noFix = run(script + "wait-for Your location is not available.\n");
    EXPECT_EQ(noFix.exitCode, 0) << noFix.standardError;
    fs::remove_all(work / "home");
    const auto farAway = run(script + "wait-for Nothing nearby.\n", {"--location", "0,0"});
    EXPECT_EQ(farAway.exitCode, 0) << farAway.standardError;
}

} // namespace
} // namespace harrowmere::program
