#pragma once

#include "app/program/launcher/ExitCode.h"
#include "app/program/launcher/ProgramOptions.h"

namespace harrowmere::program {

// The whole run that the options ask for; answers the exit code.
int runProgram(const ProgramOptions& options);

} // namespace harrowmere::program
