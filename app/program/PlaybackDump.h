#pragma once

#include <string>

namespace harrowmere::program {

// What plays now, for the end of the dump, one line each: every sound playing, oldest first, as
// `sound "ADDRESS" looping` or `sound "ADDRESS" once` (the address the configuration gave, also
// when the bundle's copy plays), then every movie playing, as `movie "ADDRESS"`.
std::string dumpPlayback();

} // namespace harrowmere::program
