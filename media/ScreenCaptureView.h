#pragma once

#include "platform/av/MovieWriter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Url.h"
#include "platform/graphics/Image.h"
#include "platform/ui/views/View.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace harrowmere {

class ScreenCaptureViewDelegate {
public:
    // The finished movie's file address, or nothing when it could not be finished.
    virtual void recordingFinished(std::optional<platform::Url> outputURL) = 0;

protected:
    ~ScreenCaptureViewDelegate() = default;
};

// A view that films itself: while it is in a window it draws itself and its subviews into a
// bitmap `frameRate` times a second, and while recording it adds each picture to the movie
// "output.mp4" in the documents folder, at the milliseconds since the recording started.
// Sides are cut down to multiples of 16; pictures are one pixel a point.
class ScreenCaptureView : public platform::ui::View {
public:
    using platform::ui::View::View;

    float frameRate = 10;
    std::weak_ptr<ScreenCaptureViewDelegate> delegate;
    // The picture of the last redraw.
    const std::optional<platform::graphics::Image>& currentScreen() const { return currentScreen_; }
    bool isRecording() const { return writer_ != nullptr; }

    // False while a recording runs, or when the movie cannot be begun (after a console line and
    // an alert).
    bool startRecording();
    // Finishes the movie without waiting for it; the delegate hears of the file once it is
    // complete. Nothing while idle.
    void stopRecording();
    // Draws again soon, without waiting for the next timed picture.
    void setNeedsDisplay();

    static std::filesystem::path outputFile();
    // The recorded size of a view of that size.
    static platform::graphics::Size recordedSize(platform::graphics::Size size);

    void didMoveToWindow() override;

private:
    std::shared_ptr<ScreenCaptureView> self();
    void redraw();

    std::optional<platform::graphics::Image> currentScreen_;
    std::shared_ptr<platform::av::MovieWriter> writer_;
    double startedAt_ = 0;
    std::int64_t lastMilliseconds_ = -1;
    bool redrawPosted_ = false;
    platform::ScheduledTimer timer_;
};

} // namespace harrowmere
