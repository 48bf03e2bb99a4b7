#pragma once

namespace harrowmere::program {

// What the program answers its caller; --help describes them.
enum ExitCode : int {
    exitDone = 0,
    exitScriptFailed = 1,
    exitUsage = 2,
    exitNotLoaded = 3,
    exitOutputNotWritten = 4,
};

} // namespace harrowmere::program
