#pragma once

#include "platform/core/Result.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// How a started program ended: its exit status, or the signal that ended it.
struct ChildExit {
    std::optional<int> status;
    std::optional<int> signal;

    bool succeeded() const { return status == 0; }
    // "exit status 3", "signal 9".
    std::string description() const;
};

// Starts `program` (looked up on PATH unless it holds a '/') with `arguments`, each handed over
// as one argument whatever it holds, with standard input, output and error shared and every
// other descriptor of this process closed in the child, so that nothing the program holds open
// (a listening socket, a lock) outlives it in the child. The child is reaped on a thread of its
// own; `exited`, when given, hears how it ended on that thread. Fails when it cannot be started.
Result<int> startProgram(const std::string& program, const std::vector<std::string>& arguments,
                         std::function<void(const ChildExit&)> exited = {});

// The first executable of that name in the folders of PATH.
std::optional<std::filesystem::path> findOnPath(const std::string& program);

} // namespace platform
