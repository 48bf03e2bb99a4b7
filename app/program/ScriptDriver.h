#pragma once

#include "app/program/Script.h"

#include <optional>
#include <string>
#include <vector>

namespace harrowmere::program {

class ProgramSession;

// Runs a script's commands one after another on the main loop, each once the program is idle.
class ScriptDriver {
public:
    // How long a command waits for the program to settle before it gives up.
    static constexpr double settleTimeout = 10;
    // Held this long, a press is a long press.
    static constexpr double longPressSeconds = 0.6;

    explicit ScriptDriver(ProgramSession& session) : session_(session) {}

    // Nothing when every command ran; else the message naming the line that failed.
    std::optional<std::string> run(const std::vector<ScriptCommand>& commands);

private:
    // Nothing when the command did its part; else what went wrong.
    std::optional<std::string> perform(const ScriptCommand& command);
    std::optional<std::string> tapShowing(const std::string& text);

    ProgramSession& session_;
};

} // namespace harrowmere::program
