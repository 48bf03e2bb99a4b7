// The program entry: reads the options, then hands the run to the platform's application
// object with the system's application delegate.
#include "app/program/ProgramOptions.h"
#include "app/program/ProgramRun.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    using namespace harrowmere::program;
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const auto parsed = parseCommandLine(arguments);
    if (std::holds_alternative<HelpRequested>(parsed)) {
        std::cout << helpText();
        return exitDone;
    }
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        std::cerr << error->message << "\n";
        return exitUsage;
    }
    return runProgram(std::get<ProgramOptions>(parsed));
}
