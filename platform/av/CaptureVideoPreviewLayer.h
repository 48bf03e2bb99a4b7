#pragma once

#include "platform/av/VideoDisplayLayer.h"

#include <memory>

namespace platform::av {

class CaptureSession;

// Which way up the camera's pictures are shown: as taken (portrait), or turned a quarter turn
// clockwise for a device held in landscape with its top to the left (landscape right).
enum class CaptureVideoOrientation { portrait, landscapeRight };

// Shows the latest picture of a capture session, fitted whole by default. It keeps its session
// alive.
class CaptureVideoPreviewLayer : public VideoDisplayLayer {
public:
    static std::shared_ptr<CaptureVideoPreviewLayer> make(std::shared_ptr<CaptureSession> session);

    const std::shared_ptr<CaptureSession>& session() const { return session_; }
    CaptureVideoOrientation orientation() const { return orientation_; }
    void setOrientation(CaptureVideoOrientation orientation) { orientation_ = orientation; }

    void showPicture(const graphics::Image& picture) override;

    // Use make().
    explicit CaptureVideoPreviewLayer(std::shared_ptr<CaptureSession> session);

private:
    std::shared_ptr<CaptureSession> session_;
    CaptureVideoOrientation orientation_ = CaptureVideoOrientation::portrait;
};

} // namespace platform::av
