#include "tests/app/program/FixtureService.h"
#include "tests/app/program/ProgramProcess.h"

#include <gtest/gtest.h>

namespace harrowmere::program {
namespace {

using fixtures::hasLineWith;

// The fixture's games and tours, played as a person would: no form, summary or tutorial may
// leave the user stuck or tell them a wrong number.
class GamesEndToEndTest : public fixtures::FixtureServiceTest {
protected:
    fixtures::ProgramOutcome run(const std::string& script, std::vector<std::string> options = {}) {
        options.insert(options.begin(),
                       {"--headless", "--data-url", service->dataURL("GAMES"), "--script", "-"});
        return fixtures::runHarrowmere(options, work, script);
    }
};

TEST_F(GamesEndToEndTest, ASecondTapOnAddOpensNoSecondFormAndCancelClosesTheOne) {
    const auto outcome = run("wait-for Deck of dares\n"
                             "tap Add\n"
                             "expect Cancel\n"
                             "tap Add\n"
                             "tap Cancel\n"
                             "expect-not Cancel\n"
                             "expect-not Save\n"
                             // The game goes on under no dimming: the TRUTH button deals.
                             "tap 110 510\n"
                             "expect Name every knot you know\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
}

} // namespace
} // namespace harrowmere::program
