/*
 * Builds the alert with "OK" and adds "Open" only if the application says it can open the file's
 * URL, so the button is not offered where it could do nothing.
 */
#include "addons/SavedFileAlert.h"

#include "foundation/VelkAlertView.h"
#include "platform/core/Url.h"
#include "platform/ui/application/Application.h"

namespace harrowmere {

void showSavedFileAlert(std::string title, const std::filesystem::path& file) {
    VelkAlertView::Actions actions{{{}, "OK"}};
    const auto address = platform::Url::fileUrl(file);
    if (platform::ui::Application::shared().canOpenURL(address)) {
        actions.push_back({[address] { platform::ui::Application::shared().open(address); }, "Open"});
    }
    VelkAlertView::make(std::move(title), file.string(), std::move(actions))->show();
}

} // namespace harrowmere
