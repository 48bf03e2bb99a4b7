#pragma once

#include "platform/core/Result.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace platform {

// Where the program's own modules are looked for, in order: beside the executable (a build
// folder), then the library folder of the installed tree the executable is in.
std::vector<std::filesystem::path> moduleFolders();

// Loads one of the program's own modules (a shared library that holds the code behind a heavy
// dependency, so that the dependency costs nothing until a run needs it) from the first of
// `folders` that has it, checks that it comes from this very build, and calls its entry
// function, which hands out the module's interface. A module that is missing, of another
// build, or broken is an Error that says which. A loaded module stays for the process's life.
Result<void*> loadModuleFrom(const std::vector<std::filesystem::path>& folders, std::string_view fileName,
                             const char* entry);

// The same from moduleFolders(); a failure is printed as one console line and gives nullptr,
// so that the run goes on without what the module does. Callers keep the answer: each call
// tries again.
void* loadModule(std::string_view fileName, const char* entry);

} // namespace platform
