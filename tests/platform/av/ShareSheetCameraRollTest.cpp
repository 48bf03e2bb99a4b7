// The share sheet's "Save Image" with the photo library installed, as the program has it.
#include "platform/av/ShareSheetCameraRoll.h"

#include "platform/av/PhotoLibrary.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/controllers/ActivityViewController.h"
#include "tests/platform/ui/WindowTest.h"
#include "tests/support/TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using platform::av::PhotoLibrary;
using platform::ui::ActivityItem;
using platform::ui::ActivityViewController;
namespace activityType = platform::ui::activityType;

// What the sheet told its completion handler. The activity is optional because the handler's own
// parameter is.
struct Report {
    std::optional<platform::ui::ActivityType> activity;
    bool completed = false;
};

// The side doubles as a mark: tests tell saved pictures apart by their width. The pixel count must
// be side x side, since the result is dereferenced without a check.
platform::graphics::Image square(int side) {
    return *platform::graphics::Image::fromPremultipliedPixels(
        side, side, std::vector<std::uint32_t>(static_cast<std::size_t>(side * side), 0xFF336699u));
}

class ShareSheetCameraRollTest : public testsupport::WindowTest {
protected:
    // The camera roll is not installed here; each test does that itself, because one of them needs
    // a sheet without it.
    void SetUp() override {
        WindowTest::SetUp();
        show(screen);
    }

    // Shares the items, answers the sheet with the title and waits for its report.
    std::optional<Report> share(std::vector<ActivityItem> items, const std::string& answer) {
        const auto sheet = std::make_shared<ActivityViewController>(std::move(items));
        std::optional<Report> report;
        // Set before the sheet is presented and answered, so that a report made during the answer
        // is caught too.
        sheet->setCompletionWithItemsHandler(
            [&report](const std::optional<platform::ui::ActivityType>& activity, bool completed) {
                report = Report{activity, completed};
            });
        screen->present(sheet, false);
        EXPECT_TRUE(sheet->answer(answer));
        // Saving may have to wait for the permission answer, so the report can come later than the
        // answer to the sheet. If none comes within five seconds the result is empty, and callers
        // assert on that first.
        platform::RunLoop::main().runUntil([&] { return report.has_value(); }, 5);
        return report;
    }

    // The camera roll's files by name, with their bytes.
    static std::map<std::string, std::string> cameraRoll() {
        const auto folder = PhotoLibrary::shared().cameraRoll();
        // The folder may not exist when nothing has been saved, and that counts as an empty roll.
        return std::filesystem::exists(folder) ? testsupport::filesUnder(folder)
                                               : std::map<std::string, std::string>{};
    }

    std::shared_ptr<platform::ui::ViewController> screen = std::make_shared<platform::ui::ViewController>();
};

TEST_F(ShareSheetCameraRollTest, SaveImagePutsEveryPictureIntoTheCameraRollAfterAsking) {
    platform::av::installShareSheetCameraRoll();
    // Of the three items only the two squares can be saved. The caption is passed over without
    // failing the save and without taking a number.
    const auto report = share({std::string("caption"), square(4), square(6)}, "Save Image");

    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->activity, activityType::saveToCameraRoll);
    EXPECT_TRUE(report->completed);
    EXPECT_EQ(PhotoLibrary::shared().authorizationStatus(),
              platform::av::PhotoAuthorizationStatus::authorized);
    const auto saved = cameraRoll();
    ASSERT_THAT(saved,
                ::testing::ElementsAre(::testing::Key("IMG_0001.png"), ::testing::Key("IMG_0002.png")));
    const std::string& bytes = saved.at("IMG_0002.png");
    const auto second = platform::graphics::decodeImage(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(second.ok());
    // The picture with side 6 was shared last and has the higher number, so the pictures are saved
    // in the order in which they were shared.
    EXPECT_EQ(second->pixelWidth(), 6);
}

TEST_F(ShareSheetCameraRollTest, ANotCompletedSaveLeavesTheCameraRollAlone) {
    struct Case {
        const char* name;
        bool installed;
        std::string permissionAnswer;
    };
    for (const Case& c :
         {Case{"the user refuses", true, "deny"}, Case{"no camera roll installed", false, "allow"}}) {
        SCOPED_TRACE(c.name);
        // The first row ends in a refusal; clearing it keeps that from deciding the second row.
        PhotoLibrary::shared().reset();
        platform::Settings::shared().override(PhotoLibrary::permissionAnswerSetting, c.permissionAnswer);
        // The saver is held for the whole program and outlives a sheet, so it is removed first and
        // put back only for the row that wants it. Otherwise the second row would still find the
        // one from the first.
        platform::ui::ActivityViewController::installImageSaver(nullptr);
        if (c.installed) {
            platform::av::installShareSheetCameraRoll();
        }
        platform::ConsoleCapture console;
        const auto report = share({square(4)}, "Save Image");

        ASSERT_TRUE(report.has_value());
        // The chosen activity is reported even when it fails; only the completed flag tells a
        // caller that nothing was saved.
        EXPECT_EQ(report->activity, activityType::saveToCameraRoll);
        EXPECT_FALSE(report->completed);
        EXPECT_THAT(cameraRoll(), ::testing::IsEmpty());
        // A refusal by the installed saver is explained on the console. Without a saver the save
        // just does not complete, and no such line appears.
        EXPECT_EQ(console.contains("Save Image:"), c.installed);
    }
}

TEST_F(ShareSheetCameraRollTest, OtherActivitiesSaveNothing) {
    // The saver is installed on purpose here: the roll must stay empty because of the activity
    // chosen, not because nothing could save.
    platform::av::installShareSheetCameraRoll();
    const auto report = share({square(4)}, "Copy");

    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->activity, activityType::copyToPasteboard);
    EXPECT_TRUE(report->completed);
    EXPECT_THAT(cameraRoll(), ::testing::IsEmpty());
}

} // namespace
