#pragma once

#include "runtime/TeskAction.h"

#include <string>

namespace harrowmere {

// "Dax_AlertView": an alert whose title, message and buttons come from the item's settings.
// Each button opens a screen (or runs an action item) by id; a last button only closes it.
//
// Buttons are one per object of "childItems" ("buttonTitle", "buttonId"), or else one per
// numbered "button<N>Title" / "button<N>Id" for N from 1 to 5. "hideCancelButton", by its mere
// presence, drops the closing button ("alertCancelButtonTitle", "Cancel" by default), except
// when the alert would then have no button to close it with.
class DaxAlertView : public TeskAction {
public:
    void perform() override;

private:
    std::optional<std::string> text(std::string_view key) const;
    void openChildTarget(const VelkItem& child) const;
    void openNumberedTarget(int number) const;
};

} // namespace harrowmere
