#pragma once

#include "platform/core/Result.h"

#include <filesystem>
#include <string>
#include <sys/types.h>

namespace platform::web {

// An X server of this process's own (Xvfb) for an engine that needs a display when the run
// has none: no TCP, a display number of the server's choosing, an authorisation cookie of its
// own in a file of mode 0600, and no descriptor of the program's. It ends with its owner and,
// through the parent-death signal, with the program however the program ends.
class PrivateXServer {
public:
    static Result<std::unique_ptr<PrivateXServer>> start(const std::filesystem::path& privateFolder);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // As ":N".
    const std::string& display() const { return display_; }
    const std::filesystem::path& authorityFile() const { return authorityFile_; }
    pid_t pid() const { return pid_; }

private:
    PrivateXServer(pid_t pid, std::string display, std::filesystem::path authorityFile)
        : pid_(pid), display_(std::move(display)), authorityFile_(std::move(authorityFile)) {}

    pid_t pid_;
    std::string display_;
    std::filesystem::path authorityFile_;
};

} // namespace platform::web
