#include "platform/av/CaptureSession.h"

#include "platform/av/CaptureTestPattern.h"
#include "platform/av/CaptureVideoPreviewLayer.h"
#include "platform/av/MediaModule.h"
#include "platform/av/VideoFileReader.h"
#include "platform/av/VideoFrameImage.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"

namespace platform::av {

CaptureSession::CaptureSession() = default;
// Out of line: the movie reader is an incomplete type in the header.
CaptureSession::~CaptureSession() = default;

void CaptureSession::addInput(CaptureDeviceInput input) {
    if (!input_) {
        input_ = std::move(input);
    }
}

void CaptureSession::startRunning() {
    if (isRunning() || !input_) {
        return;
    }
    startedAt_ = RunLoop::main().now();
    const std::weak_ptr<CaptureSession> weakSelf = weak_from_this();
    timer_ = RunLoop::main().scheduleTimer(frameInterval, true, [weakSelf](Timer&) {
        if (const auto self = weakSelf.lock()) {
            self->deliverPicture();
        }
    });
    deliverPicture();
}

void CaptureSession::stopRunning() {
    timer_.reset();
}

void CaptureSession::attach(const std::shared_ptr<CaptureVideoPreviewLayer>& layer) {
    layers_.add(layer);
    if (latestPicture_) {
        layer->showPicture(*latestPicture_);
    }
}

void CaptureSession::deliverPicture() {
    const std::string movieFile = Settings::shared().value(CameraServices::videoFileSetting);
    auto picture = movieFile.empty() ? std::optional(captureTestPattern(RunLoop::main().now() - startedAt_))
                                     : nextMoviePicture(movieFile);
    if (picture) {
        latestPicture_ = *picture;
        layers_.show(*picture);
    }
}

std::optional<graphics::Image> CaptureSession::nextMoviePicture(const std::string& file) {
    // Twice at most: the second time from the movie's start.
    for (int attempt = 0; attempt < 2 && !movieFailed_; ++attempt) {
        const bool freshlyOpened = !movie_;
        if (freshlyOpened) {
            const MediaModule* media = MediaModule::shared();
            auto opened =
                media != nullptr
                    ? media->openVideoFile(file)
                    : Result<std::unique_ptr<VideoFileReader>>(Error{"The media module is missing."});
            if (!opened) {
                movieFailed_ = true;
                consoleLine("The camera cannot show the movie " + file + ": " + opened.error().message());
                return std::nullopt;
            }
            movie_ = std::move(opened).value();
        }
        if (auto frame = movie_->nextFrame()) {
            return imageOf(std::move(*frame));
        }
        movie_.reset();
        if (freshlyOpened) {
            movieFailed_ = true;
            consoleLine("The camera cannot show the movie " + file +
                        ": It has no picture that can be decoded.");
        }
    }
    return std::nullopt;
}

} // namespace platform::av
