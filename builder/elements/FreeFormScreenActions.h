#pragma once

#include <memory>

namespace harrowmere {

class UltimateButton;

// What the action engine asks of the free-form screen in front: its menus, recording and
// the photo picker for a button. The screen kind, a folder above, implements it.
class FreeFormScreenActions {
public:
    // The "Perform Action" menu.
    virtual void openMenu() = 0;
    // The "Edit" menu.
    virtual void showEditMenu() = 0;
    virtual void toggleRecording(const std::shared_ptr<UltimateButton>& sender) = 0;
    // The button becomes the one that receives the next picked photo, and the picker opens.
    virtual void pickPhotoForButton(const std::shared_ptr<UltimateButton>& button) = 0;

protected:
    ~FreeFormScreenActions() = default;
};

} // namespace harrowmere
