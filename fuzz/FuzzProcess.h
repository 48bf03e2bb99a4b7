#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace fuzzing {

// What every target that reaches stored state or the network sets up once, in
// LLVMFuzzerInitialize: a home of its own for the process, removed when it ends, so that what a
// target stores never reaches a real home; and a proxy on a closed loopback port for every
// request, so that an address in an input never sends anything off the machine.
void prepareProcess();

// The process's home.
const std::filesystem::path& fuzzHome();

// The input written to the file `name` of the home, for entry points that read a file.
std::filesystem::path inputFile(const std::filesystem::path& name, const std::uint8_t* data,
                                std::size_t size);

} // namespace fuzzing
