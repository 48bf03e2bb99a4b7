#pragma once

#include "platform/av/CaptureDevice.h"
#include "platform/av/VideoDisplayLayer.h"
#include "platform/core/Object.h"
#include "platform/core/RunLoop.h"
#include "platform/graphics/Image.h"

#include <memory>
#include <optional>

namespace platform::av {

class CaptureVideoPreviewLayer;
class VideoFileReader;

// A capture session with one camera input. While it runs, its camera delivers a picture every
// frame interval on the run loop's clock: the test pattern, or the next picture of the movie of
// the "camera.video-file" setting (from its start again after its end). Made with
// std::make_shared; main thread only.
class CaptureSession : public platform::Object, public std::enable_shared_from_this<CaptureSession> {
public:
    static constexpr double frameInterval = 1.0 / 15;

    CaptureSession();
    ~CaptureSession() override;

    // One input only.
    bool canAddInput(const CaptureDeviceInput&) const { return !input_; }
    void addInput(CaptureDeviceInput input);
    const std::optional<CaptureDeviceInput>& input() const { return input_; }

    // Without an input nothing runs.
    void startRunning();
    void stopRunning();
    bool isRunning() const { return static_cast<bool>(timer_); }

    const std::optional<graphics::Image>& latestPicture() const { return latestPicture_; }

private:
    friend class CaptureVideoPreviewLayer;
    void attach(const std::shared_ptr<CaptureVideoPreviewLayer>& layer);

    void deliverPicture();
    std::optional<graphics::Image> nextMoviePicture(const std::string& file);

    std::optional<CaptureDeviceInput> input_;
    ScheduledTimer timer_;
    double startedAt_ = 0;
    std::unique_ptr<VideoFileReader> movie_;
    bool movieFailed_ = false;
    std::optional<graphics::Image> latestPicture_;
    VideoLayerSet layers_;
};

} // namespace platform::av
