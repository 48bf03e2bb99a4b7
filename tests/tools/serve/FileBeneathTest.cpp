/*
 * Checks that openBeneath, given a folder's descriptor and a path, opens what lies in that folder
 * and refuses with an errno value whatever would leave it. The fixture builds a site with links
 * that stay inside and links that climb out, and each test runs once for each way of resolving.
 * Most tests compare fixed paths with the expected error; the last one races the opening against a
 * thread that keeps renaming folders. Results are judged by the contents read from the descriptor,
 * not by the path alone.
 */
#include "tools/serve/FileBeneath.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace harrowmere::serve {
namespace {

namespace fs = std::filesystem;

// Reads from the descriptor's current position. A failed read ends the loop just as the end of the
// file does, so an error shows up as text that is too short.
std::string contentsOf(int file) {
    std::string text;
    char buffer[256];
    for (ssize_t count; (count = ::read(file, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}

// Both ways of resolving a path, so that the walk by hand, which kernels without openat2 and
// sandboxes that forbid it use, is tested on every machine.
class FileBeneathTest : public ::testing::TestWithParam<BeneathResolution> {
protected:
    void SetUp() override {
        base = fs::temp_directory_path() / ("file-beneath-test-" + std::to_string(::getpid()));
        fs::remove_all(base);
        fs::create_directories(site() / "images" / "deep");
        std::ofstream(base / "secret.txt") << "outside";
        std::ofstream(site() / "images" / "a.png") << "picture";
        std::ofstream(site() / "images" / "deep" / "b.png") << "deeper";
        // Links that stay inside are followed.
        fs::create_symlink("a.png", site() / "images" / "same.png");
        // A relative target counts from the folder that holds the link, here the site itself, so
        // shortcut/b.png is images/deep/b.png.
        fs::create_directory_symlink("images/deep", site() / "shortcut");
        // From deep, ".." leads to images, so this link climbs and still ends inside: up.png is
        // images/a.png.
        fs::create_symlink("../a.png", site() / "images" / "deep" / "up.png");
        fs::create_symlink(".", site() / "images" / "here");
        // Links that lead out are not.
        fs::create_symlink("../secret.txt", site() / "climbs.txt");
        fs::create_symlink(base / "secret.txt", site() / "absolute.txt");
        fs::create_directory_symlink("..", site() / "parent");
        // Three steps up from deep pass images and the site and end in base, where the secret file
        // is.
        fs::create_symlink("../../../secret.txt", site() / "images" / "deep" / "out.txt");
        fs::create_symlink("loop", site() / "loop");
        ::mkfifo((site() / "pipe").c_str(), 0600);
        // Every path in the tests is resolved from this descriptor, which has to stay open until
        // TearDown.
        folder = ::open(site().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
    }
    void TearDown() override {
        ::close(folder);
        fs::remove_all(base);
    }

    fs::path site() const { return base / "site"; }
    OpenedBeneath open(std::string_view path) const { return openBeneath(folder, path, GetParam()); }

    fs::path base;
    int folder = -1;
};

TEST_P(FileBeneathTest, FollowsLinksOnlyWhileTheyStayInTheFolder) {
    // A ".." written in the path is refused even where it would end inside, as in
    // images/../images/a.png, though a link may contain one. Leaving and coming back, as
    // parent/site does, is refused too. The last path is given its length, 14, to keep the zero
    // byte after the 12 characters of images/a.png; cut at that byte, it would open the picture
    // instead of giving EINVAL.
    const struct {
        std::string_view path;
        int error;
        std::string_view contents;
    } cases[] = {
        {"images/a.png", 0, "picture"},
        {"/images//./a.png", 0, "picture"},
        {"images/same.png", 0, "picture"},
        {"shortcut/b.png", 0, "deeper"},
        {"shortcut/up.png", 0, "picture"},
        {"images/here/here/a.png", 0, "picture"},
        {"images/missing.png", ENOENT, ""},
        {"images/a.png/more", ENOTDIR, ""},
        {"climbs.txt", EXDEV, ""},
        {"absolute.txt", EXDEV, ""},
        {"parent/secret.txt", EXDEV, ""},
        {"parent/site/images/a.png", EXDEV, ""},
        {"images/deep/out.txt", EXDEV, ""},
        {"../secret.txt", EXDEV, ""},
        {"images/../images/a.png", EXDEV, ""},
        {"loop", ELOOP, ""},
        {std::string_view("images/a.png\0x", 14), EINVAL, ""},
    };
    for (const auto& example : cases) {
        const auto opened = open(example.path);
        EXPECT_EQ(opened.error, example.error) << example.path;
        if (example.error == 0) {
            ASSERT_TRUE(opened.file.isOpen()) << example.path;
            EXPECT_EQ(contentsOf(opened.file.get()), example.contents) << example.path;
        } else {
            EXPECT_FALSE(opened.file.isOpen()) << example.path;
        }
    }
}

TEST_P(FileBeneathTest, NamesTheFileSystemCannotHoldAreNoFile) {
    // A single name of 300 characters is over the 255 bytes that common file systems allow.
    EXPECT_EQ(open("images/" + std::string(300, 'n')).error, ENAMETOOLONG);
    std::string longPath;
    // Each "./" is a short and valid step that stays in place, so only the total length, PATH_MAX
    // or more, can be the reason for the refusal.
    while (longPath.size() < PATH_MAX) {
        longPath += "./";
    }
    EXPECT_EQ(open(longPath + "images/a.png").error, ENAMETOOLONG);
}

TEST_P(FileBeneathTest, APipeOpensWithoutWaitingForAWriter) {
    // A blocking open of a pipe for reading waits until something opens it for writing, and
    // nothing here does. Should openBeneath ever wait, this test hangs instead of failing.
    const auto opened = open("pipe");
    ASSERT_EQ(opened.error, 0);
    struct stat info {};
    ASSERT_EQ(::fstat(opened.file.get(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_P(FileBeneathTest, TheFolderItselfOpensAsAFolder) {
    // An empty path and a lone slash both mean the folder itself, and images/here is a link to
    // images. The last path ends in the site's images folder but is refused for its "..".
    for (const std::string_view path : {"", "/", "images/here", "shortcut/.."}) {
        const auto opened = open(path);
        if (path == "shortcut/..") {
            EXPECT_EQ(opened.error, EXDEV);
            continue;
        }
        ASSERT_EQ(opened.error, 0) << path;
        struct stat info {};
        ASSERT_EQ(::fstat(opened.file.get(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << path;
    }
}

// A folder of the site swapped again and again for a link out of it, while it is opened: no
// open ever reads the file outside.
TEST_P(FileBeneathTest, AFolderSwappedForALinkOutNeverLeadsOut) {
    fs::create_directories(base / "outside");
    std::ofstream(base / "outside" / "a.png") << "outside";
    fs::create_directory_symlink(base / "outside", site() / "swap-link");
    fs::create_directory_symlink("../outside", site() / "swap-relative");
    std::atomic<bool> done = false;
    // Four renames make one turn: images steps aside, the link takes its name, the link goes back,
    // and images returns. Even turns use the link with the full path and odd turns the relative
    // one, so both kinds meet the opening halfway.
    std::thread swapper([&] {
        const auto folderPath = site() / "images";
        const auto aside = site() / "images-aside";
        for (int turn = 0; !done; ++turn) {
            const auto link = site() / (turn % 2 == 0 ? "swap-link" : "swap-relative");
            ::rename(folderPath.c_str(), aside.c_str());
            ::rename(link.c_str(), folderPath.c_str());
            ::rename(folderPath.c_str(), link.c_str());
            ::rename(aside.c_str(), folderPath.c_str());
        }
    });
    // Opens may fail while the name is missing or is a link, so only successful ones are checked.
    // Counting them shows at the end that the loop really read the picture at times.
    int inside = 0;
    for (int attempt = 0; attempt < 3000; ++attempt) {
        const auto opened = open("images/a.png");
        if (opened.error == 0) {
            const std::string contents = contentsOf(opened.file.get());
            ASSERT_EQ(contents, "picture");
            ++inside;
        }
    }
    // Has to be set before the join, as the thread leaves its loop only when it sees this.
    done = true;
    swapper.join();
    EXPECT_GT(inside, 0);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, FileBeneathTest,
                         ::testing::Values(BeneathResolution::kernel, BeneathResolution::byHand),
                         [](const auto& info) {
                             return info.param == BeneathResolution::kernel ? std::string("Kernel")
                                                                            : std::string("ByHand");
                         });

} // namespace
} // namespace harrowmere::serve
