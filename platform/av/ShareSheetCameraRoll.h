#pragma once

namespace platform::av {

// Lets the share sheet's "Save Image" save into the photo library's camera roll, asking for
// access first when the user has not been asked yet. The program installs it at start-up.
void installShareSheetCameraRoll();

} // namespace platform::av
