/*
 * Runs the built service as a child process and checks what its user would see: exit status,
 * printed lines, answers on raw connections and memory use. The fixture gives each test a fresh
 * folder with one small app in it, and a process wrapper starts the program on that folder. A test
 * reads the port from the program's output before it connects, since port numbers are picked at
 * run time. Memory has to be read while the process lives, standard error after it has ended.
 */
#include "tests/support/RawHttpConnection.h"
#include "tests/support/Sanitizers.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::RawHttpConnection;

using testsupport::sanitized;

// The built harrowmere-serve, run as a person runs it.
class ServeProcess {
public:
    ServeProcess(const fs::path& folder, std::optional<int> port, std::vector<std::string> options = {}) {
        int output[2];
        int errors[2];
        // Close-on-exec keeps these pipe ends out of any other service started later. The copies
        // that dup2 makes in the child lose the flag, so the program still has its standard output
        // and error.
        EXPECT_EQ(::pipe2(output, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(errors, O_CLOEXEC), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(output[1], STDOUT_FILENO);
            ::dup2(errors[1], STDERR_FILENO);
            // Lives until execv, because the argument list only points into it.
            const std::string portText = port ? std::to_string(*port) : "";
            std::vector<const char*> arguments{HARROWMERE_SERVE, folder.c_str()};
            if (port) {
                arguments.insert(arguments.end(), {"--port", portText.c_str()});
            }
            for (const auto& option : options) {
                arguments.push_back(option.c_str());
            }
            // execv finds the end of the arguments by this null pointer.
            arguments.push_back(nullptr);
            ::execv(HARROWMERE_SERVE, const_cast<char* const*>(arguments.data()));
            ::_exit(127);
        }
        ::close(output[1]);
        ::close(errors[1]);
        output_ = output[0];
        errors_ = errors[0];
    }
    ~ServeProcess() {
        // Skipped after wait(), which leaves -1 here. kill(-1) would signal every process the user
        // may signal.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(output_);
        ::close(errors_);
    }

    // The port of its "Serving FOLDER at http://127.0.0.1:PORT" line, once it is up.
    int port() {
        std::string line;
        char c = 0;
        // One byte at a time, so nothing after the newline is consumed. The read blocks until the
        // service prints its line; if it exits first, the read ends and the result is 0, which the
        // tests refuse.
        while (::read(output_, &c, 1) == 1 && c != '\n') {
            line += c;
        }
        const auto colon = line.rfind(':');
        return colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
    }
    // Its exit status once it has ended.
    int wait() {
        int status = 0;
        ::waitpid(std::exchange(pid_, -1), &status, 0);
        // -1 stands for an end by a signal, so a test that expects 0 also proves that the program
        // handled SIGINT and returned by itself.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string standardError() {
        std::string text;
        char buffer[512];
        // Reads until end of file, which comes only when the process has closed its end. Call it
        // after wait(), or it blocks for as long as the service runs.
        for (ssize_t count; (count = ::read(errors_, buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(count));
        }
        return text;
    }
    void interrupt() const { ::kill(pid_, SIGINT); }
    // The most memory it has held, in bytes.
    std::size_t peakResidentBytes() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("VmHWM:")) {
                // The kernel gives the figure in kB: "VmHWM:  5120 kB" becomes 5120 * 1024 =
                // 5242880 bytes. stoul skips the leading blanks and stops at the unit.
                return std::stoul(line.substr(6)) * 1024;
            }
        }
        return 0;
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    int errors_ = -1;
};

class ServeProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() / ("serve-program-test-" + std::to_string(::getpid()));
        // An earlier run with the same process id may have left files behind.
        fs::remove_all(folder);
        fs::create_directories(folder / "apps");
        std::ofstream(folder / "apps" / "ONE.json") << "{}";
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(ServeProgramTest, ASecondServiceOnTheSamePortFailsWithOneLine) {
    ServeProcess first(folder, std::nullopt);
    const int port = first.port();
    ASSERT_GT(port, 0);
    ServeProcess second(folder, port);
    EXPECT_EQ(second.wait(), 1);
    const std::string error = second.standardError();
    // Exactly one newline: a longer report fails the test as surely as silence does.
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    EXPECT_NE(error.find(std::to_string(port)), std::string::npos) << error;
}

TEST_F(ServeProgramTest, AnInterruptEndsItWithinASecondWhileSlowClientsAreConnected) {
    ServeProcess service(folder, std::nullopt);
    const int port = service.port();
    ASSERT_GT(port, 0);
    std::vector<std::unique_ptr<RawHttpConnection>> slow;
    for (int client = 0; client < 20; ++client) {
        slow.push_back(std::make_unique<RawHttpConnection>(port));
        // Promises 30 bytes of body but sends the 8 of "command=", so the service is left waiting
        // for 22 more on each connection.
        slow.back()->send("POST /Desktop/Scripts/v2/api2/ HTTP/1.1\r\nContent-Length: 30\r\n\r\ncommand=");
    }
    // Gives the service time to take up the connections, so that the interrupt meets them open.
    std::this_thread::sleep_for(100ms);
    const auto interrupted = std::chrono::steady_clock::now();
    service.interrupt();
    EXPECT_EQ(service.wait(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - interrupted, 1s);
}

// A sparse gigabyte, which a service reading files whole would hold in memory.
TEST_F(ServeProgramTest, AGigabyteFileIsServedInLittleMemory) {
    constexpr std::uint64_t gigabyte = 1ULL << 30;
    { std::ofstream(folder / "big.mp4"); }
    // Extending the empty file leaves a hole, which reads as zeros and takes almost no disk space.
    fs::resize_file(folder / "big.mp4", gigabyte);
    ServeProcess service(folder, std::nullopt);
    const int port = service.port();
    ASSERT_GT(port, 0);
    RawHttpConnection client(port);
    client.send("GET /big.mp4 HTTP/1.1\r\nConnection: close\r\n\r\n");
    // More than a gigabyte, because the head of the answer is counted too.
    EXPECT_GT(client.bytesUntilClosed(), gigabyte);
    // Read before the process is ended; afterwards there is no status file to read the peak from.
    EXPECT_LT(service.peakResidentBytes(), 100U * 1024 * 1024);
}

TEST_F(ServeProgramTest, EachRequestIsALineOnStandardErrorUnlessQuiet) {
    std::ofstream(folder / "notes.txt") << "some notes";
    for (const bool quiet : {false, true}) {
        ServeProcess service(folder, std::nullopt,
                             quiet ? std::vector<std::string>{"--quiet"} : std::vector<std::string>{});
        const int port = service.port();
        ASSERT_GT(port, 0);
        RawHttpConnection client(port);
        // Five requests in one write, so they must be answered and logged in order on one
        // connection. Only the Content-Length of 28 tells where the POST body ends and the next
        // GET begins. The last request asks for the close that ends the wait below.
        client.send("GET /notes.txt?version=2 HTTP/1.1\r\n\r\n"
                    "HEAD /notes.txt HTTP/1.1\r\n\r\n"
                    "GET /notes.txt HTTP/1.1\r\nRange: bytes=5-\r\n\r\n"
                    "POST /Desktop/Scripts/v2/api2/ HTTP/1.1\r\nContent-Length: "
                    "28\r\n\r\ncommand=getAppData&appid=ONE"
                    "GET /no%20such%1B HTTP/1.1\r\nConnection: close\r\n\r\n");
        EXPECT_GT(client.bytesUntilClosed(), 0U);
        // Opened after the first connection has closed, which puts its line last in the expected
        // text.
        RawHttpConnection bad(port);
        bad.send("nonsense\r\n\r\n");
        EXPECT_GT(bad.bytesUntilClosed(), 0U);
        service.interrupt();
        EXPECT_EQ(service.wait(), 0);
        // The query is left out of the logged path, and the escapes in "/no%20such%1B" stay as
        // they were sent. The last number counts body bytes: "some notes" is 10, a HEAD sends 0,
        // and the range from byte 5 leaves 5.
        const std::string expected = quiet ? ""
                                           : "harrowmere-serve: GET /notes.txt 200 10\n"
                                             "harrowmere-serve: HEAD /notes.txt 200 0\n"
                                             "harrowmere-serve: GET /notes.txt 206 5\n"
                                             "harrowmere-serve: POST /Desktop/Scripts/v2/api2/ 200 2\n"
                                             "harrowmere-serve: GET /no%20such%1B 404 9\n"
                                             "harrowmere-serve: - - 400 11\n";
        EXPECT_EQ(service.standardError(), expected);
    }
}

// Twenty clients that ask for a large configuration and read none of it share one filled-in
// copy, and the service answers others meanwhile.
TEST_F(ServeProgramTest, ALargeJsonThatManyClientsHoldIsMadeOnceAndOthersAreAnswered) {
    if (sanitized) {
        GTEST_SKIP() << "the sanitizers' own memory is not the service's";
    }
    {
        // The enclosing block closes the file, so all of it is written before the service starts.
        std::ofstream large(folder / "apps" / "LARGE.json", std::ios::binary);
        const std::string entry = R"("{{service}}/images/picture-of-the-harbour.png",)";
        std::string block;
        for (int repeat = 0; repeat < 10'000; ++repeat) {
            block += entry;
        }
        large << "[";
        // An entry is 48 bytes and a block 480,000, so 125 blocks make 60,000,000 bytes.
        for (std::size_t written = 0; written < 60'000'000; written += block.size()) {
            large << block;
        }
        // The 0 follows the last entry's comma and keeps the array valid JSON.
        large << "0]";
    }
    ServeProcess service(folder, std::nullopt, {"--quiet"});
    const int port = service.port();
    ASSERT_GT(port, 0);
    std::vector<std::unique_ptr<RawHttpConnection>> holding;
    for (int client = 0; client < 20; ++client) {
        holding.push_back(std::make_unique<RawHttpConnection>(port));
        holding.back()->send("GET /apps/LARGE.json HTTP/1.1\r\n\r\n");
    }
    // Waiting for every head makes sure that all twenty answers are under way before the small
    // request is sent. The bodies stay unread.
    for (const auto& client : holding) {
        const auto head = client->readAnswer(false, 20s);
        ASSERT_TRUE(head);
        EXPECT_EQ(head->status, 200);
        EXPECT_GT(std::stoull(head->header("content-length")), 60'000'000U);
    }
    RawHttpConnection small(port);
    small.send("GET /apps/ONE.json HTTP/1.1\r\n\r\n");
    // A short limit, since this answer must not wait for the clients that hold theirs.
    const auto answer = small.readAnswer(true, 2s);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->body, "{}");
    // A copy for each client would take at least 20 * 60 MB = 1.2 GB, far above this limit.
    EXPECT_LT(service.peakResidentBytes(), 150U * 1024 * 1024);
}

} // namespace
