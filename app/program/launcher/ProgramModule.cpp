/*
 * Loads the program's shared module by its file name and entry name, and hands back the object
 * that the entry answers.
 */
#include "app/program/launcher/ProgramModule.h"

#include "platform/core/LoadableModule.h"

namespace harrowmere::program {

platform::Result<const ProgramModule*> ProgramModule::load() {
    auto loaded = platform::loadModuleFrom(platform::moduleFolders(), "harrowmere_program.so",
                                           "harrowmere_program_module");
    if (!loaded) {
        return platform::Error{"harrowmere_program.so " + loaded.error().message()};
    }
    // The entry turns a ProgramModule pointer into the void pointer, so the cast back has to name
    // that same type.
    return static_cast<const ProgramModule*>(*loaded);
}

} // namespace harrowmere::program
