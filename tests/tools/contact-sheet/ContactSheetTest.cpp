/*
 * Runs the contact sheet from manifest to finished picture in a scratch folder. The tests write a
 * tab-separated manifest, read it with readManifest and, for the valid one, draw the sheet and
 * measure its thumbnails through SheetInspection.
 */
#include "tools/contact-sheet/ContactSheet.h"

#include "tests/tools/contact-sheet/SheetInspection.h"
#include "tools/contact-sheet/Manifest.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace harrowmere::contactsheet {
namespace {

namespace fs = std::filesystem;

class ContactSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run side by side out of each other's folders.
        // SetUp still clears the folder, since an id can recur after a run that never reached
        // TearDown.
        folder = fs::temp_directory_path() / ("harrowmere-contact-sheet-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

// A broken or missing picture and a failed section each still get their place on the sheet.
TEST_F(ContactSheetTest, ShotsWithoutAPictureKeepTheirPlaceAndSayWhy) {
    std::ofstream(folder / "broken.png") << "not a picture";
    std::ofstream(folder / "tour.tsv") << "# a comment\n\nbroken.png\tBroken\nmissing.png\tMissing\n"
                                       << "other.png\tFailed\tthe games section stopped\n";
    std::string problem;
    const auto manifest = readManifest(folder / "tour.tsv", problem);
    ASSERT_TRUE(manifest) << problem;
    ASSERT_EQ(manifest->shots.size(), 3U);
    // The file exists, so the manifest reports no failure although its bytes are no picture; that
    // only matters once the sheet is drawn.
    EXPECT_EQ(manifest->shots[0].failure, "");
    EXPECT_EQ(manifest->shots[1].failure, "no picture was taken");
    EXPECT_EQ(manifest->shots[2].failure, "the games section stopped");
    ASSERT_TRUE(writeContactSheet(*manifest, folder / "sheet.png", problem)) << problem;
    const SheetPicture sheet = readSheet(folder / "sheet.png");
    ASSERT_EQ(cairo_surface_status(sheet.get()), CAIRO_STATUS_SUCCESS);
    for (std::size_t index = 0; index < 3; ++index) {
        // A grey card with its words on it.
        EXPECT_GT(spreadOfThumbnail(sheet.get(), index), 5) << index;
    }
}

TEST_F(ContactSheetTest, AManifestLineWithoutATitleIsRefusedWithItsLine) {
    std::ofstream(folder / "tour.tsv") << "a.png\tA\nb.png\n";
    std::string problem;
    EXPECT_FALSE(readManifest(folder / "tour.tsv", problem));
    EXPECT_NE(problem.find("tour.tsv:2:"), std::string::npos) << problem;
}

} // namespace
} // namespace harrowmere::contactsheet
