#pragma once

#include "app/program/launcher/ProgramOptions.h"
#include "platform/core/Result.h"

namespace harrowmere::program {

// The program past its command line, in a module of its own: the executable reads the options
// and answers --help and mistakes with no library loaded but the C++ runtime, and only a run
// loads the module and the libraries behind it.
class ProgramModule {
public:
    // Answers the exit code.
    virtual int run(const ProgramOptions& options) const = 0;

    // From beside the executable, else the installed library folder; the failure says why not.
    static platform::Result<const ProgramModule*> load();

protected:
    ~ProgramModule() = default;
};

} // namespace harrowmere::program
