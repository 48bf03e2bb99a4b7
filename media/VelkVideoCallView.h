#pragma once

#include "platform/ui/views/ActivityIndicatorView.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/View.h"

#include <memory>

namespace platform::ui {
class LayoutRegistry;
}

namespace harrowmere {

class VelkVideoCallViewDelegate {
public:
    virtual void stopRecording() = 0;

protected:
    ~VelkVideoCallViewDelegate() = default;
};

// The fake call's view: the caller's video filling it, the user's camera in a box, the stop
// button, and a spinner with a label while the call is being prepared.
class VelkVideoCallView : public platform::ui::View {
public:
    static constexpr const char* nibName = "VideoCallView";
    static void registerLayout(platform::ui::LayoutRegistry& layouts);

    std::weak_ptr<VelkVideoCallViewDelegate> delegate;
    std::weak_ptr<platform::ui::ActivityIndicatorView> activityIndicator;
    std::weak_ptr<platform::ui::Label> loadingLabel;
    std::weak_ptr<platform::ui::View> videoView;
    std::weak_ptr<platform::ui::View> cameraView;
    std::weak_ptr<platform::ui::Button> stopButton;

    void stop();
    void layoutSubviews() override;
};

} // namespace harrowmere
