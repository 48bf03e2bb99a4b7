/*
 * Runs the program in a window on an X server of the test's own and judges it from outside, with
 * xdotool for the window and the mouse and xwd for the pixels. Geometry turns a point of the
 * 375x667 screen into a display pixel, and Screenshot gives the colour found there. The program
 * runs on a second thread with a script that only waits, while the test thread makes the clicks
 * those waits need. Display and service have to be up before that thread starts, and its outcome
 * may be read only after the join.
 */
#include "tests/app/program/ProgramProcess.h"
#include "tests/app/program/VirtualDisplay.h"
#include "tools/serve/ConfigurationService.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace harrowmere::program {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using fixtures::eventually;
using fixtures::onPath;
using fixtures::output;
using fixtures::VirtualDisplay;

using fixtures::displayHeight;
using fixtures::displayWidth;
// The fixture app's screen in points, its theme background ("#2E8B57") and its tab bar's top.
constexpr double screenWidth = 375, screenHeight = 667, tabBarTop = 618, tabBarHeight = 49;
constexpr std::uint32_t themeColour = 0x2E8B57;

// The whole display as the X server holds it, read from xwd's dump of the root window.
class Screenshot {
public:
    // A pixel is built from three bytes and is at most 0xFFFFFF, so the set top byte keeps this
    // value apart. near and light ignore that byte and see it as black.
    static constexpr std::uint32_t outside = 0xFF000000;

    static std::optional<Screenshot> take(const std::string& display) {
        const std::string dump = output(display, "xwd -root -silent");
        // Header fields are 32-bit words with the high byte first, whatever the order of the
        // pixels: bytes 00 00 05 00 give 1280. It does not check the length, so it may be called
        // only once the dump is known to hold the header.
        const auto field = [&dump](std::size_t index) -> std::uint32_t {
            const auto* bytes = reinterpret_cast<const unsigned char*>(dump.data()) + index * 4;
            return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
                   std::uint32_t{bytes[2]} << 8 | bytes[3];
        };
        // 25 fields of 4 bytes make 100 bytes. The length is tested first, so a failed xwd with no
        // output ends here before a field is read.
        constexpr std::size_t headerFields = 25;
        // Xvfb packs depth 24 as three bytes a pixel, other servers as four.
        if (dump.size() < headerFields * 4 || (field(11) != 24 && field(11) != 32)) {
            return std::nullopt;
        }
        Screenshot shot;
        shot.width_ = static_cast<int>(field(4));
        shot.height_ = static_cast<int>(field(5));
        shot.lsbFirst_ = field(7) == 0;
        shot.bytesPerPixel_ = field(11) / 8;
        shot.bytesPerLine_ = field(12);
        constexpr std::size_t colourEntrySize = 12;
        // The pixels follow the header, whose length is its own first field, and the colour table.
        // A header of 160 bytes and 256 colours would put them at 160 + 256 * 12 = 3232.
        shot.pixelsAt_ = std::size_t{field(0)} + std::size_t{field(19)} * colourEntrySize;
        // With the full pixel area known to be present, at() only has to check x and y.
        if (dump.size() <
            shot.pixelsAt_ + std::size_t{shot.bytesPerLine_} * static_cast<std::size_t>(shot.height_)) {
            return std::nullopt;
        }
        shot.dump_ = dump;
        return shot;
    }

    // 0xRRGGBB; outside the display, a value no pixel has.
    std::uint32_t at(int x, int y) const {
        // Negative values must be turned away before the casts to size_t below, which would make
        // them huge.
        if (x < 0 || y < 0 || x >= width_ || y >= height_) {
            return outside;
        }
        // Rows are stepped by the dump's own line length, which may include padding after the last
        // pixel.
        const auto* bytes = reinterpret_cast<const unsigned char*>(dump_.data()) + pixelsAt_ +
                            static_cast<std::size_t>(y) * bytesPerLine_ +
                            static_cast<std::size_t>(x) * bytesPerPixel_;
        // The low three bytes of the pixel, whichever order they come in.
        const unsigned char* low = lsbFirst_ ? bytes : bytes + bytesPerPixel_ - 3;
        // Low byte first, 57 8B 2E gives 0x2E8B57. High byte first, a four-byte pixel starts with
        // its unused byte, which the offset of 4 - 3 = 1 skips.
        return lsbFirst_ ? std::uint32_t{low[0]} | std::uint32_t{low[1]} << 8 | std::uint32_t{low[2]} << 16
                         : std::uint32_t{low[0]} << 16 | std::uint32_t{low[1]} << 8 | low[2];
    }
    // Pixels come row by row from the top. Places off the display are filled with `outside`, so
    // the size stays width * height.
    std::vector<std::uint32_t> region(int left, int top, int width, int height) const {
        std::vector<std::uint32_t> pixels;
        for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x) {
                pixels.push_back(at(x, y));
            }
        }
        return pixels;
    }

private:
    std::string dump_;
    int width_ = 0;
    int height_ = 0;
    bool lsbFirst_ = true;
    std::uint32_t bytesPerLine_ = 0;
    std::uint32_t bytesPerPixel_ = 4;
    std::size_t pixelsAt_ = 0;
};

// Each channel may differ by 2: against 0x2E8B57, 0x308B57 passes and 0x318B57 does not. The casts
// to int keep the difference from wrapping below zero.
bool near(std::uint32_t colour, std::uint32_t wanted) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((colour >> shift) & 0xFF) -
                     static_cast<int>((wanted >> shift) & 0xFF)) > 2) {
            return false;
        }
    }
    return true;
}

bool light(std::uint32_t colour) {
    return (colour & 0xFF) > 200 && ((colour >> 8) & 0xFF) > 200 && ((colour >> 16) & 0xFF) > 200;
}

struct DisplayPoint {
    int x = 0, y = 0;
};

// Where the program's window lies on the display, as the X server says.
struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;

    // Where the frame shows a point of the screen: scaled to fit, centred.
    DisplayPoint pixelOf(double xPoints, double yPoints) const {
        // The smaller ratio wins, so the whole screen fits. At 800x600 it is 600 / 667 = 0.8996;
        // the frame is 337 pixels wide, with (800 - 337) / 2 = 231 pixels free on its left and
        // none on top.
        const double scale = std::min(width / screenWidth, height / screenHeight);
        const int left = (width - static_cast<int>(std::lround(screenWidth * scale))) / 2;
        const int top = (height - static_cast<int>(std::lround(screenHeight * scale))) / 2;
        return {x + left + static_cast<int>(xPoints * scale), y + top + static_cast<int>(yPoints * scale)};
    }
};

std::optional<Geometry> windowGeometry(const std::string& display, const std::string& window) {
    std::map<std::string, int> values;
    std::istringstream lines(output(display, "xdotool getwindowgeometry --shell " + window));
    for (std::string line; std::getline(lines, line);) {
        if (const auto equals = line.find('='); equals != std::string::npos) {
            // Each line has the form NAME=number; atoi starts just after the equals sign.
            values[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
        }
    }
    // A window that has gone gives no size, and the caller may try again. X or Y, if absent, would
    // count as 0.
    if (!values.contains("WIDTH") || !values.contains("HEIGHT")) {
        return std::nullopt;
    }
    return Geometry{values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]};
}

using XvfbWindowTest = fixtures::WorkFolderTest;

// A person at a 1280x1024 desktop: the window fits it, shows the whole screen scaled, and a
// click on a tab switches to it, also after the window was made smaller.
TEST_F(XvfbWindowTest, TheWindowFitsTheDisplayAndAClickOnATabsScaledPlaceSwitchesToIt) {
    const auto server = onPath("Xvfb");
    if (!server) {
        GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    }
    const VirtualDisplay display(*server);
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";
    const auto service =
        serve::ConfigurationService::start(fs::path(HARROWMERE_SOURCE_DIR) / "tests/app/program/fixture");
    ASSERT_NE(service, nullptr);

    // Written by the program's thread, so it is read only after a join.
    fixtures::ProgramOutcome outcome;
    // Joined however the test ends, before what it uses goes.
    std::jthread program([&] {
        // The script taps nothing. Lamp Room can appear only through the test's first click, and
        // the second Copper Kettle only through its last.
        outcome = fixtures::runHarrowmere(
            {"--window", "--data-url", service->dataURL("FIXTURE"), "--script", "-"}, work,
            "wait-for Copper Kettle\n"
            "wait-for Lamp Room 60\n"
            "wait-for Copper Kettle 60\n",
            "DISPLAY=" + display.name() + " SDL_VIDEODRIVER=x11");
    });

    // The window once the whole screen is drawn in it, scaled: the theme above the tab bar and
    // the light bar at the bottom.
    std::string window;
    std::optional<Geometry> geometry;
    const bool drawn = eventually([&] {
        // Reading from empty output leaves the string as it was, so without this an identifier
        // from an earlier round would stay.
        window.clear();
        std::istringstream(output(display.name(), "xdotool search --name '^Harrowmere$'")) >> window;
        geometry = window.empty() ? std::nullopt : windowGeometry(display.name(), window);
        // Each step needs the one before it: no window means no geometry, and no geometry means no
        // screenshot.
        const auto shot = geometry ? Screenshot::take(display.name()) : std::nullopt;
        if (!shot) {
            return false;
        }
        // In a 575x1024 window the scale is 575 / 375 = 1.533, so the point (187.5, 598) lies at
        // pixel (287, 916) from the window's corner.
        const auto content = geometry->pixelOf(screenWidth / 2, tabBarTop - 20);
        const auto bar = geometry->pixelOf(screenWidth / 4, tabBarTop + tabBarHeight - 8);
        return near(shot->at(content.x, content.y), themeColour) && light(shot->at(bar.x, bar.y));
    });
    if (!drawn) {
        program.join();
        FAIL() << "no window showed the screen scaled to it\n" << outcome.standardError;
    }
    EXPECT_GE(geometry->x, 0);
    EXPECT_GE(geometry->y, 0);
    EXPECT_LE(geometry->x + geometry->width, displayWidth);
    EXPECT_LE(geometry->y + geometry->height, displayHeight);
    EXPECT_EQ(geometry->height, displayHeight);
    // 1024 * 375 / 667 is 575.7, cut to whole pixels.
    EXPECT_EQ(geometry->width, 575);

    // The title is compared as a picture: the pixels between the points (100, 25) and (275, 60),
    // wherever the given geometry puts them.
    const auto title = [&](const Geometry& where) {
        const auto topLeft = where.pixelOf(100, 25);
        const auto bottomRight = where.pixelOf(275, 60);
        const auto now = Screenshot::take(display.name());
        return now ? now->region(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y)
                   : std::vector<std::uint32_t>{};
    };
    // --sync holds back the click until the pointer has arrived.
    const auto click = [&](const Geometry& where, double xPoints, double yPoints) {
        const auto at = where.pixelOf(xPoints, yPoints);
        output(display.name(),
               "xdotool mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1");
    };
    // Taken before the click, as the picture that the new tab's title must differ from.
    const auto harbourTitle = title(*geometry);
    // Two tabs share the bar, so their middles lie at a quarter and three quarters of its width.
    click(*geometry, screenWidth * 3 / 4, tabBarTop + tabBarHeight / 2);
    EXPECT_TRUE(eventually([&] { return title(*geometry) != harbourTitle; }))
        << "the Lighthouse tab did not open";

    output(display.name(), "xdotool windowsize --sync " + window + " 800 600");
    const auto smaller = windowGeometry(display.name(), window);
    ASSERT_TRUE(smaller);
    EXPECT_EQ(smaller->width, 800);
    EXPECT_EQ(smaller->height, 600);
    const auto newContent = smaller->pixelOf(screenWidth / 2, tabBarTop - 20);
    // The black point is 20 pixels in from the window's left edge, well inside the 231 pixels that
    // the centred frame leaves free there.
    EXPECT_TRUE(eventually([&] {
        const auto now = Screenshot::take(display.name());
        return now && near(now->at(newContent.x, newContent.y), themeColour) &&
               now->at(smaller->x + 20, smaller->y + smaller->height / 2) == 0;
    })) << "the frame was not drawn again to the new size, centred on black";
    // The click goes through the new geometry; the old scale would miss the tab. Its effect is
    // checked by the script's last wait, through the exit code.
    click(*smaller, screenWidth / 4, tabBarTop + tabBarHeight / 2);

    program.join();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
}

} // namespace
} // namespace harrowmere::program
