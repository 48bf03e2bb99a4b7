#pragma once

#include "app/program/launcher/ExitCode.h"
#include "app/program/launcher/ProgramOptions.h"
#include "platform/core/Settings.h"

namespace harrowmere::program {

// "on" prints a line for each request that the demo's own service answers under --demo.
inline constexpr platform::Setting demoAccessLogSetting{"demo.access-log", "off"};

// The whole run that the options ask for; answers the exit code.
int runProgram(const ProgramOptions& options);

} // namespace harrowmere::program
