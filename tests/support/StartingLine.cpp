/*
 * Holds spawned processes at a shared pipe: each gets the read end as its standard input, and
 * closing the only write end gives them all end of file at once. Call start() for each, then go(),
 * then waitForAll(); the destructor runs the last two itself.
 */
#include "tests/support/StartingLine.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

StartingLine::StartingLine() {
    int ends[2];
    // Close-on-exec keeps the write end out of the children; one that inherited it would hold the
    // input open after go().
    if (::pipe2(ends, O_CLOEXEC) == 0) {
        readEnd_ = ends[0];
        writeEnd_ = ends[1];
    }
}

StartingLine::~StartingLine() {
    go();
    waitForAll();
}

void StartingLine::start(const std::string& program, const std::vector<std::string>& arguments) {
    ASSERT_GE(readEnd_, 0) << "no pipe for the start";
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The duplicate on standard input loses the close-on-exec flag, so it survives into the
    // program.
    posix_spawn_file_actions_adddup2(&actions, readEnd_, STDIN_FILENO);
    pid_t process = 0;
    const int error = ::posix_spawn(&process, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(error, 0) << "could not start " << program;
    processes_.push_back(process);
}

void StartingLine::go() {
    if (readEnd_ >= 0) {
        ::close(readEnd_);
        readEnd_ = -1;
    }
    if (writeEnd_ >= 0) {
        ::close(writeEnd_);
        writeEnd_ = -1;
    }
}

std::vector<int> StartingLine::waitForAll() {
    std::vector<int> statuses;
    for (const pid_t process : processes_) {
        int status = 0;
        ::waitpid(process, &status, 0);
        statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    // Forgetting the reaped processes lets the destructor call this again without waiting twice.
    processes_.clear();
    return statuses;
}

} // namespace testsupport
