#include "tests/tools/contact-sheet/SheetInspection.h"
#include "tools/contact-sheet/ContactSheet.h"
#include "tools/contact-sheet/Manifest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace harrowmere::contactsheet {
namespace {

namespace fs = std::filesystem;

// The headless demo tour, as scripts/run-demo.sh runs it: every screen it visits has its
// picture, and the sheet has a thumbnail of each that is not blank.
TEST(DemoTourTest, PicturesEveryScreenOnTheContactSheet) {
    const fs::path work = fs::temp_directory_path() / ("harrowmere-tour-" + std::to_string(::getpid()));
    const fs::path folder = work / "snapshots";
    const fs::path log = work / "tour.log";
    fs::remove_all(work);
    fs::create_directories(work);
    const std::string command = std::string(HARROWMERE_SOURCE_DIR) +
                                "/scripts/demo-tour.sh " HARROWMERE_PROGRAM " " HARROWMERE_CONTACT_SHEET " " +
                                folder.string() + " > " + log.string() + " 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << std::ifstream(log).rdbuf();
    std::string problem;
    const auto manifest = readManifest(folder / "tour.tsv", problem);
    ASSERT_TRUE(manifest) << problem;
    // The tabs, the menus, games, places, classified listings, media, workshop and free-form
    // screens.
    EXPECT_GE(manifest->shots.size(), 50U);
    const SheetPicture sheet = readSheet(folder / "contact-sheet.png");
    ASSERT_EQ(cairo_surface_status(sheet.get()), CAIRO_STATUS_SUCCESS);
    const ThumbnailFrame last = thumbnailFrame(manifest->shots.size() - 1);
    EXPECT_GE(cairo_image_surface_get_height(sheet.get()), last.y + last.height);
    EXPECT_LT(cairo_image_surface_get_height(sheet.get()), last.y + 2 * last.height);
    for (std::size_t index = 0; index < manifest->shots.size(); ++index) {
        const Shot& shot = manifest->shots[index];
        EXPECT_EQ(shot.failure, "") << shot.title;
        EXPECT_GT(spreadOfThumbnail(sheet.get(), index), 5) << shot.title;
    }
    EXPECT_TRUE(fs::is_regular_file(folder / "index.html"));
    fs::remove_all(work);
}

} // namespace
} // namespace harrowmere::contactsheet
