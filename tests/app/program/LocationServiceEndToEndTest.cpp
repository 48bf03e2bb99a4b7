/*
 * Tests how the program gets its position from the desktop's location service, using a private
 * D-Bus daemon and a fake GeoClue run as child processes. SetUp starts the configuration service
 * and then the bus; a test that wants a location service calls startGeoClue() before run(), which
 * hands the bus address to the program as its system bus. What happened is read from the exit
 * status, standard error, a snapshot, and the file in which the fake service records what it was
 * asked. The processes must start in the order bus, service, program, and each start waits for a
 * sign of readiness because spawning alone gives none.
 */
#include "platform/core/FileContents.h"
#include "platform/graphics/ImageCodec.h"
#include "tests/app/program/FixtureService.h"
#include "tests/app/program/ProgramProcess.h"
#include "tools/serve/ConfigurationService.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves this declaration to the program. It is passed to posix_spawn, so a variable set
// just before a spawn reaches the child.
extern char** environ;

namespace harrowmere::program {
namespace {

namespace fs = std::filesystem;

// A process of the test's own, ended by its id when the test ends.
class ChildProcess {
public:
    // `arguments[0]` must be a path, as posix_spawn does not search PATH. Standard output and
    // standard error both go to `output`, which is emptied first.
    explicit ChildProcess(const std::vector<std::string>& arguments, const fs::path& output) {
        std::vector<char*> argv;
        for (const auto& argument : arguments) {
            // posix_spawn wants `char*` but does not write through it. The pointers refer into
            // `arguments`, which outlives the call.
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Must follow the open above: the actions run in order, and this one copies the descriptor
        // that standard output has by then.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        // The error comes back as the return value, and `pid_` is unspecified after a failure,
        // hence the reset to -1.
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildProcess() {
        // The guard matters: kill() with -1 would signal every process the user may signal.
        // Waiting afterwards reaps the child and ensures it has ended before the destructor
        // returns.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // A copy would signal and wait for the same process a second time.
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Says only that the process was spawned, not that it is ready or still running.
    bool started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

// Polls every 20 ms until the condition holds or the time is up. The condition is tested before
// the clock, so one that already holds succeeds even with 0 seconds.
bool within(double seconds, const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A bus of the test's own, as the system bus of the runs it starts, with a stand-in GeoClue on
// it; and the fixture app's near-me list and places map, served.
class LocationServiceEndToEndTest : public fixtures::WorkFolderTest {
protected:
    void SetUp() override {
        WorkFolderTest::SetUp();
        service = fixtures::startSourceService("tests/app/program/fixture");
        ASSERT_NE(service, nullptr);
        busAddress = "unix:path=" + (work / "bus").string();
        bus = std::make_unique<ChildProcess>(std::vector<std::string>{"/usr/bin/dbus-daemon", "--session",
                                                                      "--nofork", "--address=" + busAddress},
                                             work / "bus.out");
        ASSERT_TRUE(bus->started());
        // The daemon creates this socket when it starts listening; a client started earlier would
        // find nothing to connect to.
        ASSERT_TRUE(within(10, [this] { return fs::exists(work / "bus"); }));
    }
    void TearDown() override {
        // The service goes before the bus it is connected to, and both end before the base class's
        // TearDown, since their socket and output files are in the work folder.
        geoclue.reset();
        bus.reset();
        WorkFolderTest::TearDown();
    }

    void startGeoClue(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {FAKE_GEOCLUE, "--record", (work / "asked.txt").string()});
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", busAddress.c_str(), 1);
        // The child takes its environment at the spawn, so the variable is needed only around this
        // line, and the test process does not keep it.
        geoclue = std::make_unique<ChildProcess>(arguments, work / "geoclue.out");
        ::unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        ASSERT_TRUE(geoclue->started());
        // The output file is emptied at each start, so a "ready" left by an earlier service is not
        // taken for this one's.
        ASSERT_TRUE(within(10, [this] {
            return platform::readFileContents(work / "geoclue.out").value_or("").find("ready") !=
                   std::string::npos;
        })) << platform::readFileContents(work / "geoclue.out").value_or("");
    }

    fixtures::ProgramOutcome run(const std::string& script) {
        return fixtures::runScript(
            service->dataURL("LOCATION"), work, script, {},
            "DBUS_SYSTEM_BUS_ADDRESS='" + busAddress +
                "' HARROWMERE_LOCATION_SERVICE=geoclue HARROWMERE_LOCATION_AUTHORIZATION=when-in-use");
    }

    std::unique_ptr<serve::ConfigurationService> service;
    std::string busAddress;
    std::unique_ptr<ChildProcess> bus;
    std::unique_ptr<ChildProcess> geoclue;
};

TEST_F(LocationServiceEndToEndTest, FixesReachTheNearMeListAndThePlacesMap) {
    startGeoClue({"--fix", "44.0462,-123.0220,150"});
    const auto outcome = run("wait-for Nearby\n"
                             "wait-for Mill Race Cafe\n"
                             "expect-not Far Away Diner\n"
                             "tab Town map\n"
                             "wait 1\n"
                             "snapshot town-map.png\n");
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError;
    // The map went to the device once its position came: the dot at the centre of the map, which
    // fills the view below the navigation bar, 375 by 603 points at scale 2.
    const auto picture = platform::graphics::readImageFile(work / "town-map.png");
    ASSERT_TRUE(picture);
    // The centre in points is (187.5, 64 + 301.5). Doubled, that is x = 375 and y = 128 + 603 =
    // 731.
    const auto dot = picture->pixelColor(375, 2 * 64 + 603);
    EXPECT_GT(dot.blue, dot.red + 0.4);
    // Asked for as the program is installed, as accurately as the near-me list asks, every fix.
    const auto asked = platform::readFileContents(work / "asked.txt").value_or("");
    EXPECT_NE(asked.find("desktop-id=harrowmere\n"), std::string::npos) << asked;
    EXPECT_NE(asked.find("accuracy-level=8\n"), std::string::npos) << asked;
    EXPECT_NE(asked.find("distance-threshold=0\n"), std::string::npos) << asked;
    // Searches for the start of the latitude, so a rounded or shortened form would be found too.
    EXPECT_EQ(outcome.standardError.find("44.04"), std::string::npos) << "no console line tells the position";
}

TEST_F(LocationServiceEndToEndTest, ARefusalIsTheDeniedPathAndAServiceThatLeavesIsNoFix) {
    startGeoClue({"--fix", "44.0462,-123.0220,150", "--deny"});
    const auto refused = run("wait-for Location Services Needed\n"
                             "tap OK\n"
                             "expect-not Mill Race Cafe\n");
    EXPECT_EQ(refused.exitCode, 0) << refused.standardError;
    EXPECT_NE(refused.standardError.find("LocationManager: the desktop's location service"),
              std::string::npos)
        << refused.standardError;

    // Ends the refusing service before the next one starts. Assigning the new process alone would
    // spawn it while the old one was still on the bus.
    geoclue.reset();
    startGeoClue({"--fix", "44.0462,-123.0220,150", "--vanish"});
    // The place must still be listed after the wait: losing the service does not take back a fix
    // already received.
    const auto left = run("wait-for Mill Race Cafe\n"
                          "wait 2\n"
                          "expect Mill Race Cafe\n");
    EXPECT_EQ(left.exitCode, 0) << left.standardError;
    EXPECT_NE(left.standardError.find("the location service left the bus"), std::string::npos)
        << left.standardError;
}

TEST_F(LocationServiceEndToEndTest, WithoutAServiceOnTheBusThereIsNoFixAndOneLine) {
    // No startGeoClue() here: the bus runs, but nothing on it answers for a location. The wait
    // gives a wrongly listed place time to appear before `expect-not` looks.
    const auto outcome = run("wait-for Nearby\n"
                             "wait 1\n"
                             "expect-not Mill Race Cafe\n");
    EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
    EXPECT_NE(outcome.standardError.find("LocationManager: the desktop's location service"),
              std::string::npos)
        << outcome.standardError;
}

} // namespace
} // namespace harrowmere::program
