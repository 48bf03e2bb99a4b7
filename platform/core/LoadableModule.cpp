#include "platform/core/LoadableModule.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/InstallLayout.h"
#include "platform/core/ModuleBuild.h"

#include <cstring>
#include <dlfcn.h>
#include <string>

namespace platform {
namespace {

std::string lastLoaderError() {
    const char* error = dlerror();
    return error != nullptr ? error : "unknown error";
}

} // namespace

std::vector<std::filesystem::path> moduleFolders() {
    const auto executable = executableFolder();
    if (!executable) {
        return {};
    }
    return {*executable, installedModuleFolder(*executable)};
}

Result<void*> loadModuleFrom(const std::vector<std::filesystem::path>& folders, std::string_view fileName,
                             const char* entry) {
    std::filesystem::path found;
    for (const auto& folder : folders) {
        std::error_code error;
        if (std::filesystem::exists(folder / fileName, error)) {
            found = folder / fileName;
            break;
        }
    }
    if (found.empty()) {
        std::string searched;
        for (const auto& folder : folders) {
            searched += (searched.empty() ? "" : ", ") + folder.string();
        }
        return Error{"not found in " + searched};
    }
    // Bound at once, so that a module missing a symbol fails here instead of at its first call.
    void* handle = dlopen(found.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return Error{"cannot be loaded: " + lastLoaderError()};
    }
    using BuildFunction = const char* (*)();
    const auto build = reinterpret_cast<BuildFunction>(dlsym(handle, "harrowmere_module_build"));
    // A module that fails is left loaded and never called: unloading libraries whose
    // initialisers have run is not safe in general (what they allocated, threads they started).
    if (build == nullptr || std::strcmp(build(), HARROWMERE_MODULE_BUILD) != 0) {
        return Error{found.string() + " is of another build"};
    }
    using EntryFunction = void* (*)();
    const auto entryFunction = reinterpret_cast<EntryFunction>(dlsym(handle, entry));
    void* interface = entryFunction != nullptr ? entryFunction() : nullptr;
    if (interface == nullptr) {
        return Error{found.string() + " has no " + entry};
    }
    return interface;
}

void* loadModule(std::string_view fileName, const char* entry) {
    auto loaded = loadModuleFrom(moduleFolders(), fileName, entry);
    if (!loaded) {
        logErrorAtLine(fileName, "loadModule(_:entry:)", __LINE__,
                       " " + loaded.error().message() + "; the run goes on without it");
        return nullptr;
    }
    return *loaded;
}

} // namespace platform
