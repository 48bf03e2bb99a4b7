/*
 * Runs bwrap once as a child process with its output discarded and turns the way it ended into a
 * yes or no. The public function keeps that answer for the life of the process and logs the reason
 * for a no; the probe behind it does the spawning and the waiting.
 */
#include "platform/web/internal/SandboxProbe.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/Result.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

namespace platform::web {
namespace {

// Fails with why no sandbox can be made.
Result<void> probe() {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Everything above standard error is closed in the child, so bwrap inherits none of the
    // program's open files.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    const char* arguments[] = {"bwrap", "--ro-bind", "/", "/", "true", nullptr};
    pid_t pid = 0;
    const int spawned =
        ::posix_spawnp(&pid, "bwrap", &actions, nullptr, const_cast<char* const*>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error number and does not promise errno, hence strerror of the
    // result.
    if (spawned != 0) {
        return Error{std::string("bwrap cannot run: ") + std::strerror(spawned)};
    }
    int status = 0;
    // A signal may interrupt the wait; only another round then collects the child and its status.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return Error{std::string("bwrap was lost: ") + std::strerror(errno)};
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return Error{"bwrap cannot make a sandbox here"};
    }
    return {};
}

} // namespace

bool sandboxIsAvailable() {
    static const bool available = [] {
        const Result<void> probed = probe();
        if (!probed) {
            consoleLine("WebView: " + probed.error().message() +
                        "; web pages run without the engine's sandbox");
        }
        return probed.ok();
    }();
    return available;
}

} // namespace platform::web
