#include "addons/SavedFileAlert.h"

#include "foundation/VelkAlertView.h"

namespace harrowmere {

void showSavedFileAlert(std::string title, const std::filesystem::path& file) {
    VelkAlertView::make(std::move(title), file.string(), VelkAlertView::Actions{{{}, "OK"}})->show();
}

} // namespace harrowmere
