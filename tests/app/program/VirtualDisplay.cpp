/*
 * Runs an X server for tests and helps them use it: finding a program, reading a command's output
 * and waiting for a condition. The constructor starts the server and blocks until it reports a
 * display number or goes away; the destructor stops it.
 */
#include "tests/app/program/VirtualDisplay.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace harrowmere::program::fixtures {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The first executable match in PATH order wins; an unset PATH finds nothing.
std::optional<fs::path> onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const auto candidate = fs::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

// The command goes through the shell. Its error output and exit status are dropped, so a failure
// may look like empty output.
std::string output(const std::string& display, const std::string& command) {
    std::string text;
    if (FILE* pipe = ::popen(("DISPLAY=" + display + " " + command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            text.append(buffer, read);
        }
        ::pclose(pipe);
    }
    return text;
}

// The check runs at least once, even with a limit of zero.
bool eventually(const std::function<bool()>& check, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!check()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

VirtualDisplay::VirtualDisplay(const fs::path& server) {
    int numberPipe[2];
    if (::pipe(numberPipe) != 0) {
        return;
    }
    const std::string screen = std::to_string(displayWidth) + "x" + std::to_string(displayHeight) + "x24";
    const std::string descriptor = std::to_string(numberPipe[1]);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(numberPipe[0]);
        ::execl(server.c_str(), "Xvfb", "-displayfd", descriptor.c_str(), "-screen", "0", screen.c_str(),
                "-nolisten", "tcp", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(numberPipe[1]);
    std::string number;
    char c = 0;
    // If the server fails to start, its end of the pipe closes and the read ends with no number,
    // leaving the name unset.
    while (pid_ > 0 && ::read(numberPipe[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    ::close(numberPipe[0]);
    if (!number.empty()) {
        name_ = ":" + number;
    }
}

VirtualDisplay::~VirtualDisplay() {
    // Without a child there is nothing to stop, and kill with -1 would signal other processes.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

} // namespace harrowmere::program::fixtures
