#pragma once

#include "platform/core/JsonAccess.h"

#include <string>

namespace fuzzing {

// Shows a free-form screen of `kind` ("Velk_ultimatScreenCreator" or "VelkUltimateHomeScreen")
// whose "elements" are `elements` in a window, lays it out and draws it once, as its first frame
// on a phone; then takes it down. The process must have been prepared (FuzzProcess.h).
void showFreeFormScreen(const std::string& kind, platform::Json elements);

} // namespace fuzzing
