#pragma once

#include "app/program/ProgramOptions.h"

namespace harrowmere::program {

enum ExitCode : int {
    exitDone = 0,
    exitScriptFailed = 1,
    exitUsage = 2,
    exitNotLoaded = 3,
    exitOutputNotWritten = 4,
};

// The whole run that the options ask for; answers the exit code.
int runProgram(const ProgramOptions& options);

} // namespace harrowmere::program
