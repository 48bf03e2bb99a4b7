// The entry of the program's module: the whole run behind the executable's command line.
#include "app/program/ProgramRun.h"
#include "app/program/launcher/ProgramModule.h"

namespace harrowmere::program {
namespace {

class LoadedProgram final : public ProgramModule {
public:
    int run(const ProgramOptions& options) const override { return runProgram(options); }
};

} // namespace
} // namespace harrowmere::program

extern "C" __attribute__((visibility("default"))) void* harrowmere_program_module() {
    static harrowmere::program::LoadedProgram program;
    return static_cast<harrowmere::program::ProgramModule*>(&program);
}
