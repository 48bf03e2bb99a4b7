// The program entry: reads the options, answers --help and mistakes at once, and hands a run
// to the program's module, which links the libraries that a run needs.
#include "app/program/launcher/ExitCode.h"
#include "app/program/launcher/ProgramModule.h"
#include "app/program/launcher/ProgramOptions.h"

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
    const auto program = ProgramModule::load();
    if (!program) {
        std::cerr << "harrowmere: cannot run: " << program.error().message() << "\n";
        return exitNotLoaded;
    }
    return (*program)->run(std::get<ProgramOptions>(parsed));
}
