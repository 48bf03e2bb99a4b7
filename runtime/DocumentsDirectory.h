#pragma once

#include "platform/core/Url.h"

namespace harrowmere {

// The file URL of the user's Documents folder: recordings, add-ons, edited files and
// archives. Computed once, on first use from whichever thread, and never changed.
const platform::Url& documentsDirectoryURL();

} // namespace harrowmere
