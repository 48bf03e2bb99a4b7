#pragma once

#include <functional>

namespace harrowmere {

class VelkViewController;

// Offers a picture of the screen's view in the share sheet, anchored at the view's top right
// corner on a tablet. `finished` runs when the sheet closes, whatever the user chose. Nothing
// happens when no picture can be taken.
void shareScreenshot(VelkViewController& screen, std::function<void()> finished);

} // namespace harrowmere
