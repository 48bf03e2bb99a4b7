#pragma once

#include "platform/core/Url.h"

namespace harrowmere {

// The file URL of the user's Documents folder: recordings, add-ons, edited files and
// archives. Computed once for the application's home, on first use from whichever thread;
// the program's home never changes.
const platform::Url& documentsDirectoryURL();

} // namespace harrowmere
