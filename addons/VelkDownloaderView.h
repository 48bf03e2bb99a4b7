#pragma once

#include "platform/ui/views/ActivityIndicatorView.h"
#include "platform/ui/views/Label.h"

#include <memory>

namespace harrowmere {

// The box the add-on browser puts over its screen while it fetches an add-on: a spinner and a
// text, then the finished text, then it fades away. It places and animates itself when it
// enters a view.
class VelkDownloaderView : public platform::ui::View {
public:
    VelkDownloaderView();

    std::shared_ptr<platform::ui::ActivityIndicatorView> activityIndicator;
    std::shared_ptr<platform::ui::Label> label;

    void didMoveToSuperview() override;
    void downloadState();
    void finishState();
    // A failed fetch says so instead of the finished text.
    void failedState(const std::string& text);
    void fadeOut();

private:
    void showFinalText(const std::string& text);
};

} // namespace harrowmere
