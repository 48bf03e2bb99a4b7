/*
 * Shows one fixed notice, with no message below its title, once the base class has finished its
 * own loading.
 */
#include "addons/AddOnDetailViewController.h"

#include "foundation/VelkAlertView.h"

namespace harrowmere {

void AddOnDetailViewController::viewDidLoad() {
    VelkViewController::viewDidLoad();
    VelkAlertView::make("This plugin hasn't been updated w/ downloading assets.  Do you guys still use this?",
                        std::nullopt)
        ->show();
}

} // namespace harrowmere
