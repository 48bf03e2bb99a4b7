#pragma once

#include "tools/serve/FileDescriptor.h"

#include <string_view>

namespace harrowmere::serve {

// How the components of a path are resolved below a folder.
enum class BeneathResolution {
    // By the kernel (openat2 with RESOLVE_BENEATH), by hand where it has no openat2 or a
    // sandbox forbids it.
    kernel,
    // By hand, one component at a time, each opened without following a link; links are read
    // and followed only while they stay below the folder.
    byHand,
};

// A file opened below a folder, or the errno of the step that failed: EXDEV for a path that
// leads out of the folder (by "..", by an absolute link or a link that climbs out).
struct OpenedBeneath {
    FileDescriptor file;
    int error = 0;
};

// Opens `relative` ("a/b/c"; empty and "." components are skipped, a leading '/' too) read-only
// and without blocking below the folder open as `folder`, never following a link out of it: a
// folder swapped for a link between a check and the open cannot lead out. A component ".."
// is refused outright, as is a NUL.
OpenedBeneath openBeneath(int folder, std::string_view relative,
                          BeneathResolution resolution = BeneathResolution::kernel);

} // namespace harrowmere::serve
