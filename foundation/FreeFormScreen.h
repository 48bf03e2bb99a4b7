#pragma once

namespace harrowmere {

// What the navigation controller asks of the free-form screen kind, registered as
// "Velk_ultimatScreenCreator" by its own folder, which derives from this: a pop that reveals
// such a screen restores its archived canvas, and its item's "isLandscape" turns the device.
class FreeFormScreen {
public:
    virtual void unarchiveAndSetUp() = 0;

protected:
    ~FreeFormScreen() = default;
};

} // namespace harrowmere
