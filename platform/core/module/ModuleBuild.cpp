// Linked into every module: the build it belongs to, which the program checks before it calls
// anything else of the module.
#include "platform/core/ModuleBuild.h"

extern "C" __attribute__((visibility("default"))) const char* harrowmere_module_build() {
    return HARROWMERE_MODULE_BUILD;
}
