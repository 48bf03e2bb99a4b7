/*
 * Times a scripted headless session against a local configuration service and compares runs under
 * load with a run alone. SetUp starts the service that the runs of one test share; timedRun starts
 * the program as a process of its own and returns the seconds it took. Both tests take the lone
 * time first and load the service afterwards, so the limit follows the speed of the machine.
 */
#include "tests/app/program/ProgramProcess.h"
#include "tests/support/RawHttpConnection.h"
#include "tests/support/Sanitizers.h"
#include "tools/serve/ConfigurationService.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace harrowmere::program {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using testsupport::sanitized;
// The sanitizers make each run several times heavier to start, which many parallel runs would
// measure instead of the service.
constexpr int parallelRuns = sanitized ? 10 : 50;

// A short session, mostly idle, as an author's test of an app runs.
constexpr const char* session = "wait-for Copper Kettle\n"
                                "tab Lighthouse\n"
                                "wait 0.5\n"
                                "tab Harbour\n"
                                "wait 0.5\n"
                                "expect Copper Kettle\n";

class ProgramLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        work = fs::temp_directory_path() / ("harrowmere-load-" + std::to_string(::getpid()));
        fs::remove_all(work);
        service =
            serve::ConfigurationService::start(fs::path(HARROWMERE_SOURCE_DIR) / "tests/app/program/fixture");
        ASSERT_NE(service, nullptr);
    }
    void TearDown() override { fs::remove_all(work); }

    // Seconds the session took in its own work folder; fails the test when it did not pass.
    double timedRun(int run) {
        // The run number names the folder, so runs that overlap need different numbers; otherwise
        // they would share their stream files and their home.
        const auto folder = work / std::to_string(run);
        fs::create_directories(folder);
        const auto started = Clock::now();
        const auto outcome = fixtures::runHarrowmere(
            {"--headless", "--data-url", service->dataURL("FIXTURE"), "--script", "-"}, folder, session);
        const std::chrono::duration<double> took = Clock::now() - started;
        EXPECT_EQ(outcome.exitCode, 0) << outcome.standardError;
        return took.count();
    }

    fs::path work;
    std::unique_ptr<serve::ConfigurationService> service;
};

TEST_F(ProgramLoadTest, ManyParallelRunsEachFinishWithinTwiceALoneRun) {
    const double lone = timedRun(0);
    // Sized before any thread starts, so each thread writes its own element and nothing
    // reallocates. Folder 0 belongs to the lone run, hence the run + 1.
    std::vector<double> took(parallelRuns);
    std::vector<std::thread> runs;
    for (int run = 0; run < parallelRuns; ++run) {
        runs.emplace_back([this, run, &took] { took[run] = timedRun(run + 1); });
    }
    for (auto& run : runs) {
        run.join();
    }
    // Read only after every join. A lone run of 1.5 s lets the slowest parallel run take 3 s.
    EXPECT_LE(*std::ranges::max_element(took), 2 * lone) << "alone " << lone << " s";
}

TEST_F(ProgramLoadTest, SlowClientsDoNotDelayARun) {
    const double lone = timedRun(0);
    std::vector<std::unique_ptr<testsupport::RawHttpConnection>> slow;
    for (int client = 0; client < 20; ++client) {
        slow.push_back(std::make_unique<testsupport::RawHttpConnection>(service->port()));
        // The header announces 40 bytes but only 11 follow, which leaves the request incomplete.
        // The vector keeps the connections alive during the timed run.
        slow.back()->send("POST /Desktop/Scripts/v2/api2/ HTTP/1.1\r\nContent-Length: 40\r\n\r\ncommand=get");
    }
    EXPECT_LE(timedRun(1), 2 * lone) << "alone " << lone << " s";
}

} // namespace
} // namespace harrowmere::program
