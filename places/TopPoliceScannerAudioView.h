#pragma once

#include "platform/av/AudioStreamPlayer.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/events/TapGestureRecognizer.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/View.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform::ui {
class LayoutRegistry;
}

namespace harrowmere {

// The scanner's upper panel: one radio stream behind a round play/pause button, the feed's
// county and state, and a row of grey bars that jump about while it plays (a decoration, not
// a level meter). While playing the button fades away; a tap on the bars brings it back for
// three seconds.
class TopPoliceScannerAudioView : public platform::ui::View, public platform::av::AudioStreamPlayerDelegate {
public:
    static constexpr const char* nibName = "TopPoliceView";
    static constexpr int barCount = 129;
    static constexpr double barInterval = 0.1;
    static constexpr int largestHeightReduction = 149;
    static constexpr double fadeDuration = 0.2;
    static constexpr double buttonShownSeconds = 3;

    // Made and set up from its layout.
    static std::shared_ptr<TopPoliceScannerAudioView> make(const platform::graphics::Rect& frame = {});
    explicit TopPoliceScannerAudioView(const platform::graphics::Rect& frame) : View(frame) {}

    std::shared_ptr<platform::ui::View> view;
    std::vector<std::shared_ptr<platform::ui::View>> bars;
    platform::ScheduledTimer timer;
    platform::ScheduledTimer buttonTimer;
    bool running = false;
    std::shared_ptr<platform::ui::TapGestureRecognizer> tapGesture;
    std::shared_ptr<platform::av::AudioStreamPlayer> audioPlayer;
    // From the layout.
    std::shared_ptr<platform::ui::Label> countyStateLabel;
    std::shared_ptr<platform::ui::Label> codeMapLabel;
    std::shared_ptr<platform::ui::Button> playPauseButton;
    std::shared_ptr<platform::ui::View> animationView;

    void xibSetup();
    void layoutSubviews() override;
    std::shared_ptr<platform::ui::View> loadViewFromNib();
    // Prepares the stream without playing it; text that gives no address changes nothing.
    void setAudioURLWithUrlString(const std::string& urlString);
    void playPauseAudio();
    void showPauseButton();
    void fadePauseButtonOut();
    void timerTick();
    // The pause steps: the stream, the button, the bars and the timers all stop.
    void pause();

    void unexpectedError(platform::av::AudioStreamPlayer&, platform::av::AudioPlayerErrorCode code) override;

private:
    std::weak_ptr<TopPoliceScannerAudioView> weakSelf();
    void start();
    void composeButtonImage();
    void stopTimers();

    std::optional<platform::Url> streamURL_;
    std::optional<double> printedVolume_;
};

// "TopPoliceView": the panel's labels, button and bar area, connected to the panel.
void registerTopPoliceView(platform::ui::LayoutRegistry& registry);

} // namespace harrowmere
