#pragma once

namespace platform {
class ClassRegistry;
}

namespace harrowmere::program {

// Registers every screen kind and action that the program can make by name.
void registerProgramKinds(platform::ClassRegistry& registry);

} // namespace harrowmere::program
