#include "platform/core/ChildProcess.h"

#include "platform/core/FileContents.h"
#include "tests/support/FreshHomeTest.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class ChildProcessTest : public testsupport::FreshHomeTest {
protected:
    // A program of the test's own that writes its arguments, one a line, and whether the
    // descriptor `watched` was open in it, then ends with `status`.
    fs::path standIn(int watched, int status) {
        const fs::path program = home() / "stand-in";
        std::ofstream(program) << "#!/bin/sh\n"
                               << "printf '%s\\n' \"$@\" > '" << (home() / "arguments").string() << "'\n"
                               << "if [ -e /proc/$$/fd/" << watched
                               << " ]; then echo open; else echo closed; fi > '"
                               << (home() / "descriptor").string() << "'\n"
                               << "exit " << status << "\n";
        fs::permissions(program, fs::perms::owner_all);
        return program;
    }
};

TEST_F(ChildProcessTest, EachArgumentArrivesWholeAndNoDescriptorButTheStandardOnesIsInherited) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0) << "without close-on-exec, as a listening socket may be";
    const auto program = standIn(pipeEnds[0], 3);
    std::promise<platform::ChildExit> ended;

    const auto started = platform::startProgram(
        program.string(), {"https://a.example/?q=a b", "-x", "it's \"quoted\"", "$HOME"},
        [&ended](const platform::ChildExit& how) { ended.set_value(how); });
    ASSERT_TRUE(started) << started.error().message();
    auto exit = ended.get_future();
    ASSERT_EQ(exit.wait_for(10s), std::future_status::ready);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);

    const auto how = exit.get();
    EXPECT_FALSE(how.succeeded());
    EXPECT_EQ(how.description(), "exit status 3");
    EXPECT_EQ(platform::readFileContents(home() / "arguments"),
              "https://a.example/?q=a b\n-x\nit's \"quoted\"\n$HOME\n");
    EXPECT_EQ(platform::readFileContents(home() / "descriptor"), "closed\n");
}

TEST_F(ChildProcessTest, AProgramThatIsNotThereFailsToStartAndOneOnPathIsFound) {
    const auto started = platform::startProgram("harrowmere-no-such-program", {});
    EXPECT_FALSE(started);
    EXPECT_FALSE(platform::findOnPath("harrowmere-no-such-program"));
    EXPECT_TRUE(platform::findOnPath("sh"));
}

} // namespace
