/*
 * Saves pictures and movies through the one shared PhotoLibrary and looks at the files that reach
 * the camera roll folder of a fresh home. The fixture turns the library's completion-based saves
 * into plain calls: await runs the main loop until the completion arrives and hands back its
 * result. Saving needs the authorized status, so the tests that expect a file from this process
 * set it first. Permission itself is driven by settings that stand in for the user's answer. One
 * test starts separate programs on the same home to check that file names stay unique across
 * processes.
 */
#include "platform/av/PhotoLibrary.h"

#include "platform/core/FileContents.h"
#include "platform/core/RunLoop.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/support/FreshHomeTest.h"
#include "tests/support/StartingLine.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <thread>

namespace {

namespace fs = std::filesystem;
using platform::av::PhotoAuthorizationStatus;
using platform::av::PhotoLibrary;

const fs::path kFixtures = fs::path(HARROWMERE_SOURCE_DIR) / "tests/fixtures/av";
constexpr double waitSeconds = 10;

// The names are sorted because a directory iterator promises no order and the tests compare whole
// lists. The error code overload gives an empty list for a folder that does not exist instead of
// throwing.
std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::ranges::sort(names);
    return names;
}

class PhotoLibraryTest : public testsupport::FreshHomeTest {
protected:
    PhotoLibrary& library = PhotoLibrary::shared();

    // Gives a save a completion that stores the result, then runs the main loop until it is there,
    // for at most waitSeconds. The loop has to run here because the completion is expected on the
    // main thread, the one that is waiting. Without an answer the test is marked failed, and the
    // caller still gets a failed result, "no answer", to look at.
    platform::Result<fs::path> await(const std::function<void(PhotoLibrary::SaveCompletion)>& save) {
        std::optional<platform::Result<fs::path>> outcome;
        save([&](platform::Result<fs::path> result) {
            EXPECT_TRUE(platform::RunLoop::main().isMainThread());
            outcome = std::move(result);
        });
        EXPECT_TRUE(platform::RunLoop::main().runUntil([&] { return outcome.has_value(); }, waitSeconds));
        return outcome.value_or(platform::Error{"no answer"});
    }

    platform::Result<fs::path> saveImage(const platform::graphics::Image& image) {
        return await([&](auto completion) { library.saveImage(image, std::move(completion)); });
    }
    platform::Result<fs::path> saveVideo(const fs::path& movie) {
        return await([&](auto completion) { library.saveVideo(movie, std::move(completion)); });
    }

    static platform::graphics::Image redSquare() {
        // The number of pixels has to match the size, 4 x 4 = 16, because the result is
        // dereferenced without a check. At full alpha the premultiplied red is still 255.
        return *platform::graphics::Image::fromPremultipliedPixels(
            4, 4, std::vector<std::uint32_t>(16, platform::graphics::premultipliedPixel(255, 0, 0, 255)));
    }
};

// Only notDetermined is open to the user's answer. The last three rows pair a settled status with
// an answer that would change it or lift it, and expect the status to stay as it was.
TEST_F(PhotoLibraryTest, TheUsersAnswerDecidesAnUndeterminedAccessOnceAndArrivesOffTheMainThread) {
    const struct {
        const char* setting;
        const char* answer;
        PhotoAuthorizationStatus before;
        PhotoAuthorizationStatus after;
    } cases[] = {
        {"not-determined", "allow", PhotoAuthorizationStatus::notDetermined,
         PhotoAuthorizationStatus::authorized},
        {"not-determined", "deny", PhotoAuthorizationStatus::notDetermined, PhotoAuthorizationStatus::denied},
        {"denied", "allow", PhotoAuthorizationStatus::denied, PhotoAuthorizationStatus::denied},
        {"restricted", "allow", PhotoAuthorizationStatus::restricted, PhotoAuthorizationStatus::restricted},
        {"authorized", "deny", PhotoAuthorizationStatus::authorized, PhotoAuthorizationStatus::authorized},
    };
    for (const auto& c : cases) {
        // The library is shared by all the rows, so what an earlier row settled must be cleared
        // before the next one starts from its own setting.
        library.reset();
        platform::Settings::shared().override(PhotoLibrary::authorizationSetting, c.setting);
        platform::Settings::shared().override(PhotoLibrary::permissionAnswerSetting, c.answer);
        EXPECT_EQ(library.authorizationStatus(), c.before) << c.setting;
        // The handler runs on another thread while this one polls. It sets answered last, so once
        // the loop sees true, the plain optional answer is already written and may be read without
        // a lock.
        std::atomic<bool> answered = false;
        // Starts as true, the value that fails the check below, so only a handler that really ran
        // elsewhere can turn it to false.
        std::atomic<bool> onMain = true;
        std::optional<PhotoAuthorizationStatus> answer;
        library.requestAuthorization([&](PhotoAuthorizationStatus status) {
            onMain = platform::RunLoop::main().isMainThread();
            answer = status;
            answered = true;
        });
        ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return answered.load(); }, waitSeconds));
        EXPECT_FALSE(onMain);
        EXPECT_EQ(answer, c.after) << c.setting << " " << c.answer;
        EXPECT_EQ(library.authorizationStatus(), c.after) << c.setting << " " << c.answer;
    }
}

TEST_F(PhotoLibraryTest, SavedImagesAreNumberedPngFilesOfTheCameraRollThatThePickerOffers) {
    library.setAuthorizationStatus(PhotoAuthorizationStatus::authorized);
    const auto first = saveImage(redSquare());
    const auto second = saveImage(redSquare());
    ASSERT_TRUE(first.ok()) << first.error().message();
    ASSERT_TRUE(second.ok()) << second.error().message();
    // The second save of an identical picture gets the next number; it neither replaces the first
    // file nor is merged with it.
    EXPECT_EQ(filesIn(library.cameraRoll()), (std::vector<std::string>{"IMG_0001.png", "IMG_0002.png"}));
    EXPECT_EQ(library.cameraRoll(), home() / "Pictures");
    // Decoding the first file after the second save also shows that the later save left it whole.
    const auto bytes = platform::readFileContents(*first);
    ASSERT_TRUE(bytes.has_value());
    const auto decoded = platform::graphics::decodePng(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded->pixelColor(1, 1), redSquare().pixelColor(1, 1));
}

// Two runs on one home save pictures into its camera roll at once: every picture gets a name
// of its own and is whole under it, and nothing half-written stays.
TEST_F(PhotoLibraryTest, TwoRunsSavingAtOnceKeepEveryPicture) {
    // Pictures saved by each run, so two runs must leave 2 x 4 = 8 files.
    constexpr int each = 4;
    {
        testsupport::StartingLine line;
        // Both runs get the same home and count but a different number, 40 or 200, which later
        // tells whose picture a file holds. They are both started before go, so that their saves
        // overlap.
        line.start(HARROWMERE_PICTURE_SAVER, {home().string(), "40", std::to_string(each)});
        line.start(HARROWMERE_PICTURE_SAVER, {home().string(), "200", std::to_string(each)});
        line.go();
        EXPECT_EQ(line.waitForAll(), (std::vector<int>{0, 0}));
    }
    const auto names = filesIn(library.cameraRoll());
    // If both runs had taken the same number, one file would have replaced the other and fewer
    // than 8 names would be left. A leftover temporary file would make it more than 8.
    ASSERT_EQ(names.size(), 2u * each) << ::testing::PrintToString(names);
    std::map<std::uint8_t, int> greys;
    for (const auto& name : names) {
        EXPECT_TRUE(name.starts_with("IMG_") && name.ends_with(".png")) << name;
        const auto bytes = platform::readFileContents(library.cameraRoll() / name);
        ASSERT_TRUE(bytes.has_value());
        const auto decoded = platform::graphics::decodePng(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
        ASSERT_TRUE(decoded.ok()) << name;
        // In a grey all colour channels are equal, so the low byte of the first pixel is enough to
        // tell the runs apart. The expected tally is 40 four times and 200 four times; a picture
        // written over by the other run would shift it even if the number of files were right.
        ++greys[static_cast<std::uint8_t>(decoded->premultipliedPixels().front() & 0xFF)];
    }
    EXPECT_EQ(greys, (std::map<std::uint8_t, int>{{40, each}, {200, each}}));
}

// A name ending in .mp4 is not enough: the cut-off movie and the one with sound only are refused,
// as are sound files and a path with no file behind it.
TEST_F(PhotoLibraryTest, OnlyAMovieWithAPictureThatDecodesIsCompatible) {
    const struct {
        const char* file;
        bool compatible;
    } cases[] = {
        {"pattern.mp4", true},    {"truncated.mp4", false}, {"sound-only.mp4", false},
        {"not-audio.wav", false}, {"tone.wav", false},      {"missing.mp4", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(library.isVideoCompatibleWithSavedPhotosAlbum(kFixtures / c.file), c.compatible) << c.file;
    }
}

TEST_F(PhotoLibraryTest, ACompatibleMovieIsCopiedWholeAndAnythingElseLeavesTheRollAsItWas) {
    library.setAuthorizationStatus(PhotoAuthorizationStatus::authorized);
    const auto saved = saveVideo(kFixtures / "pattern.mp4");
    ASSERT_TRUE(saved.ok()) << saved.error().message();
    EXPECT_EQ(saved->filename(), "IMG_0001.mp4");
    // Comparing all the bytes shows that the movie is copied as it is and not encoded again.
    EXPECT_EQ(platform::readFileContents(*saved), platform::readFileContents(kFixtures / "pattern.mp4"));

    EXPECT_FALSE(saveVideo(kFixtures / "truncated.mp4").ok());
    EXPECT_FALSE(saveVideo(home() / "missing.mp4").ok());
    // The two refused movies leave neither a file nor a partial copy. They use up no number
    // either, since the picture saved next becomes IMG_0002.
    EXPECT_EQ(filesIn(library.cameraRoll()), (std::vector<std::string>{"IMG_0001.mp4"}));
    // One numbering for pictures and movies.
    const auto picture = saveImage(redSquare());
    ASSERT_TRUE(picture.ok()) << picture.error().message();
    EXPECT_EQ(picture->filename(), "IMG_0002.png");
}

// An undetermined status fails a save just as a refusal does, so a caller has to request
// authorization before saving.
TEST_F(PhotoLibraryTest, WithoutAccessNothingIsSaved) {
    for (const auto status : {PhotoAuthorizationStatus::notDetermined, PhotoAuthorizationStatus::denied,
                              PhotoAuthorizationStatus::restricted}) {
        library.setAuthorizationStatus(status);
        EXPECT_FALSE(saveImage(redSquare()).ok());
        EXPECT_FALSE(saveVideo(kFixtures / "pattern.mp4").ok());
    }
    // Checked after all six attempts: a refused save does not even create the folder.
    EXPECT_FALSE(fs::exists(library.cameraRoll()));
}

TEST_F(PhotoLibraryTest, ACameraRollThatCannotBeWrittenGivesAFailure) {
    library.setAuthorizationStatus(PhotoAuthorizationStatus::authorized);
    // A plain file takes the path of the camera roll, so the folder can be neither created nor
    // written into. The stream is a temporary and is closed at the end of this statement, before
    // the first save.
    std::ofstream(home() / "Pictures") << "a file where the folder should be";
    EXPECT_FALSE(saveImage(redSquare()).ok());
    EXPECT_FALSE(saveVideo(kFixtures / "pattern.mp4").ok());
    // The failed saves must not have removed or replaced what was in their way.
    EXPECT_EQ(platform::readFileContents(home() / "Pictures"), "a file where the folder should be");
}

} // namespace
