#pragma once

#include "platform/kits/VRVideoView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/ActivityIndicatorView.h"
#include "platform/ui/views/Button.h"

#include <atomic>
#include <memory>
#include <optional>

namespace harrowmere {

enum class VideoPlayerFormat { mono, stereo };

// The full-screen 360-degree player: the video view with a close button and a format button
// above it. It plays when it comes on screen, starts again at the end, and after a switch
// between mono and stereo goes on where it was. Presented modally by the direct video action
// and the playlist.
class VelkVRViewController : public platform::ui::ViewController, public platform::kits::VRVideoViewDelegate {
public:
    static std::shared_ptr<VelkVRViewController> initWithVideoUrl(const platform::Url& url);
    VelkVRViewController();

    std::shared_ptr<platform::kits::VRVideoView> videoView;
    // Written by the kit's reports on its worker thread.
    std::atomic<double> currentDuration = 0;
    std::shared_ptr<platform::ui::ActivityIndicatorView> activityIndicator;
    std::shared_ptr<platform::ui::Button> dismissButton;
    std::shared_ptr<platform::ui::Button> revertButton;
    VideoPlayerFormat videoPlayerFormat = VideoPlayerFormat::mono;
    std::optional<platform::Url> resourceURL;

    void viewDidAppear(bool animated) override;
    platform::ui::StatusBarStyle preferredStatusBarStyle() const override;

    void dismissView();
    void formatTapped();

    void didLoadContent(platform::kits::VRVideoView& view) override;
    void didUpdatePosition(platform::kits::VRVideoView& view, double position) override;

private:
    std::shared_ptr<VelkVRViewController> self();
};

} // namespace harrowmere
