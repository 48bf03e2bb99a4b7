#include "platform/core/ChildProcess.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform {

std::string ChildExit::description() const {
    if (signal) {
        return "signal " + std::to_string(*signal);
    }
    return "exit status " + std::to_string(status.value_or(-1));
}

Result<int> startProgram(const std::string& program, const std::vector<std::string>& arguments,
                         std::function<void(const ChildExit&)> exited) {
    std::vector<std::string> texts;
    texts.reserve(arguments.size() + 1);
    texts.push_back(program);
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (const int error = posix_spawn_file_actions_init(&actions); error != 0) {
        return Error{std::strerror(error)};
    }
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t child = 0;
    const int error = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        return Error{std::strerror(error)};
    }
    // A thread of its own, so that a program that runs for long (a browser started in the
    // foreground) holds up nothing; the process may end before it does.
    std::thread([child, exited = std::move(exited)] {
        int status = 0;
        pid_t reaped = 0;
        do {
            reaped = ::waitpid(child, &status, 0);
        } while (reaped < 0 && errno == EINTR);
        if (!exited || reaped != child) {
            return;
        }
        ChildExit how;
        if (WIFEXITED(status)) {
            how.status = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            how.signal = WTERMSIG(status);
        }
        exited(how);
    }).detach();
    return static_cast<int>(child);
}

std::optional<std::filesystem::path> findOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (folder.empty()) {
            continue;
        }
        const auto candidate = std::filesystem::path(folder) / program;
        std::error_code ignored;
        if (std::filesystem::is_regular_file(candidate, ignored) && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace platform
