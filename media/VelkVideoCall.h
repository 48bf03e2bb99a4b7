#pragma once

#include "foundation/VelkViewController.h"
#include "media/VelkVideoCallView.h"
#include "platform/av/CaptureDevice.h"
#include "platform/av/CaptureSession.h"
#include "platform/av/CaptureVideoPreviewLayer.h"
#include "platform/av/MediaPlayer.h"
#include "platform/av/RecordingPreviewController.h"

#include <memory>
#include <optional>
#include <string>

namespace harrowmere {

// A pretend video call: the caller's video plays while the front camera shows the user in a
// box, and the screen may be recorded and then discarded, viewed or saved. The call begins once
// the screen's first ad attempt has ended.
class VelkVideoCall : public VelkViewController,
                      public VelkViewControllerDelegate,
                      public VelkVideoCallViewDelegate,
                      public platform::av::RecordingPreviewControllerDelegate {
public:
    VelkVideoCall();

    std::shared_ptr<VelkVideoCallView> videoView;
    const std::shared_ptr<platform::av::CaptureSession> session;
    bool paused = false;
    const std::optional<platform::av::CaptureDevice> frontCamera;
    double previousInterstitialRate = 0;
    std::shared_ptr<platform::av::CaptureVideoPreviewLayer> previewLayer;
    std::shared_ptr<platform::av::MediaPlayer> player;
    std::optional<platform::Url> videoURL;
    bool laidOutSubviews = false;

    // "videoURL" is present; the bundle movie named by "videoName".
    bool loadVideoFromURL() const;
    std::string localVideo() const;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;

    void triedToDisplayInterstitialWithSuccess(bool success) override;
    void interstitialDidDismissScreen() override;
    void stopRecording() override;

    void previewControllerDidFinish(platform::av::RecordingPreviewController& preview) override;
    void previewControllerDidFinishWithActivityTypes(platform::av::RecordingPreviewController& preview,
                                                     const std::set<std::string>& activityTypes) override;

private:
    std::shared_ptr<VelkVideoCall> self();
    void requestCameraAccess();
    void startCameraPreview();
    void loadCallVideo();
    void playCallVideo(const platform::Url& address);
    void startScreenRecording();
    void offerRecordingPreview(const std::shared_ptr<platform::av::RecordingPreviewController>& preview);
    void presentRecordingPreview(const std::shared_ptr<platform::av::RecordingPreviewController>& preview);

    bool callBegun_ = false;
};

} // namespace harrowmere
