/*
 * Opens a landscape screen from a portrait one, goes back, and checks the turn in two ways: by the
 * sizes in the dumps and by the pixels of the snapshots. One script does both steps, and the
 * pictures are read from the work folder after it has ended.
 */
#include "platform/graphics/ImageCodec.h"
#include "tests/app/program/FixtureService.h"
#include "tests/app/program/ProgramProcess.h"

#include <gtest/gtest.h>

namespace harrowmere::program {
namespace {

using fixtures::hasLineWith;

// A free-form screen that asks for landscape turns the window, and going back turns it again.
using OrientationEndToEndTest = fixtures::FixtureServiceTest;

TEST_F(OrientationEndToEndTest, ALandscapeScreenShowsTurnedAndGoingBackRestoresPortrait) {
    // Without tabs, as a tab bar keeps every screen upright.
    const auto outcome = runScript("LANDSCAPE", "tap Open the chart\n"
                                                "expect Harbour chart\n"
                                                "snapshot landscape.png\n"
                                                "dump -\n"
                                                "back\n"
                                                "expect Open the chart\n"
                                                "snapshot portrait.png\n"
                                                "dump -\n");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    // Both dumps are in one output, so the turned window and the upright one are each looked for
    // in the whole of it.
    EXPECT_TRUE(hasLineWith(outcome.standardOutput, {"VelkWindow (0,0 667x375)"})) << outcome.standardOutput;
    EXPECT_TRUE(hasLineWith(outcome.standardOutput, {"NavigationBar (0,20 667x44)"}))
        << outcome.standardOutput;
    EXPECT_TRUE(hasLineWith(outcome.standardOutput, {"VelkWindow (0,0 375x667)"})) << outcome.standardOutput;
    // Snapshots have two pixels to a point: 667 by 375 points give 1334 by 750 pixels, and upright
    // the two change places.
    const struct {
        const char* file;
        int width;
        int height;
    } pictures[] = {{"landscape.png", 1334, 750}, {"portrait.png", 750, 1334}};
    for (const auto& expected : pictures) {
        const auto picture = platform::graphics::readImageFile(work / expected.file);
        ASSERT_TRUE(picture) << picture.error().message();
        EXPECT_EQ(picture->pixelWidth(), expected.width) << expected.file;
        EXPECT_EQ(picture->pixelHeight(), expected.height) << expected.file;
    }
}

} // namespace
} // namespace harrowmere::program
