#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

namespace harrowmere::program::fixtures {

constexpr int displayWidth = 1280;
constexpr int displayHeight = 1024;

// The first executable of that name on PATH.
std::optional<std::filesystem::path> onPath(const std::string& name);

// What a command prints on standard output; it runs with the display set.
std::string output(const std::string& display, const std::string& command);

// Polls until the check holds or the time is up.
bool eventually(const std::function<bool()>& check, std::chrono::seconds limit = std::chrono::seconds(30));

// An X server of its own at 1280x1024, on the display number it picks; ended with the test.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::filesystem::path& server);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Empty when the server did not start.
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

} // namespace harrowmere::program::fixtures
