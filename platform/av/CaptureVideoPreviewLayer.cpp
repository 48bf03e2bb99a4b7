/*
 * Passes each picture it is given on to VideoDisplayLayer, turned first when the orientation asks
 * for it. make() ties a new layer to its session, which may be null.
 */
#include "platform/av/CaptureVideoPreviewLayer.h"

#include "platform/av/CaptureSession.h"

#include <cstdint>
#include <vector>

namespace platform::av {
namespace {

// Width and height swap. In a picture 3 wide and 2 high, the top left pixel goes to index 0 * 2 +
// 1 = 1, the top right of one 2 wide and 3 high.
graphics::Image quarterTurnClockwise(const graphics::Image& picture) {
    const int width = picture.pixelWidth();
    const int height = picture.pixelHeight();
    const auto& source = picture.premultipliedPixels();
    std::vector<std::uint32_t> turned(source.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The source's row y becomes the turned picture's column height - 1 - y.
            turned[static_cast<std::size_t>(x) * static_cast<std::size_t>(height) +
                   static_cast<std::size_t>(height - 1 - y)] =
                source[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)];
        }
    }
    return *graphics::Image::fromPremultipliedPixels(height, width, std::move(turned), picture.scale());
}

} // namespace

CaptureVideoPreviewLayer::CaptureVideoPreviewLayer(std::shared_ptr<CaptureSession> session)
    : VideoDisplayLayer(VideoGravity::resizeAspect), session_(std::move(session)) {}

std::shared_ptr<CaptureVideoPreviewLayer>
CaptureVideoPreviewLayer::make(std::shared_ptr<CaptureSession> session) {
    auto layer = std::make_shared<CaptureVideoPreviewLayer>(session);
    if (session) {
        // Attached here and not in the constructor, where no shared_ptr to the layer exists yet.
        session->attach(layer);
    }
    return layer;
}

// The orientation is read for each picture, so a change shows from the next one on.
void CaptureVideoPreviewLayer::showPicture(const graphics::Image& picture) {
    VideoDisplayLayer::showPicture(
        orientation_ == CaptureVideoOrientation::landscapeRight ? quarterTurnClockwise(picture) : picture);
}

} // namespace platform::av
