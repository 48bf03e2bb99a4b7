/*
 * Draws the view into a picture at a steady rate and, while a recording runs, appends the pictures
 * to a movie file. The timer, setNeedsDisplay and startRecording all lead to redraw, which
 * renders, keeps the latest picture and passes it to the writer if there is one. A non-null
 * writer_ is what marks a recording as running. Frame times count from startedAt_ and must keep
 * rising, which lastMilliseconds_ enforces.
 */
#include "media/ScreenCaptureView.h"

#include "foundation/VelkAlertView.h"
#include "platform/core/AppHome.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SharedFromThis.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/rendering/Renderer.h"

#include <cmath>
#include <iostream>
#include <system_error>

namespace harrowmere {
namespace {

namespace fs = std::filesystem;

// Rounds down to a multiple of 16: 375.5 becomes 375, then 368. Negative sides and those under 16
// become 0, for which redraw creates no canvas.
double cutToSixteen(double side) {
    const double whole = std::floor(std::max(side, 0.0));
    return whole - std::fmod(whole, 16);
}

} // namespace

std::shared_ptr<ScreenCaptureView> ScreenCaptureView::self() {
    return platform::sharedFrom(*this);
}

fs::path ScreenCaptureView::outputFile() {
    return platform::AppHome::shared().documents() / "output.mp4";
}

platform::graphics::Size ScreenCaptureView::recordedSize(platform::graphics::Size size) {
    return {cutToSixteen(size.width), cutToSixteen(size.height)};
}

void ScreenCaptureView::didMoveToWindow() {
    platform::ui::View::didMoveToWindow();
    // Dropped before the window check, so leaving a window stops the redraws and moving to another
    // does not leave two timers running.
    timer_.reset();
    if (!window()) {
        return;
    }
    // A repeating timer: the pictures go on for as long as the view is shown.
    timer_ = platform::RunLoop::main().scheduleTimer(1.0 / std::max(frameRate, 0.1F), true,
                                                     [weak = std::weak_ptr(self())](platform::Timer&) {
                                                         if (const auto view = weak.lock()) {
                                                             view->redraw();
                                                         }
                                                     });
    redraw();
}

// Requests made before the posted redraw runs are merged into that one. The flag is cleared before
// drawing, so a request made during the drawing posts another.
void ScreenCaptureView::setNeedsDisplay() {
    if (redrawPosted_) {
        return;
    }
    redrawPosted_ = true;
    platform::RunLoop::main().post([weak = std::weak_ptr(self())] {
        if (const auto view = weak.lock()) {
            view->redrawPosted_ = false;
            view->redraw();
        }
    });
}

void ScreenCaptureView::redraw() {
    const auto size = recordedSize(frame().size);
    auto canvas =
        size.width > 0 && size.height > 0 ? platform::graphics::Canvas::create(size, 1, true) : std::nullopt;
    if (!canvas) {
        std::cerr << "Context not created!" << std::endl;
        return;
    }
    platform::ui::Renderer::drawInOwnCoordinates(*this, *canvas);
    currentScreen_ = std::move(*canvas).takeImage();
    if (!writer_) {
        return;
    }
    // Time since the start in whole milliseconds: 0.345 seconds gives 345.
    const auto milliseconds =
        static_cast<std::int64_t>((platform::RunLoop::main().now() - startedAt_) * 1000);
    // Two pictures in one millisecond: the later one waits for the next redraw.
    if (milliseconds <= lastMilliseconds_) {
        return;
    }
    if (const auto appended = writer_->appendFrame(*currentScreen_, milliseconds); !appended) {
        platform::consoleLine("Warning:  Unable to write buffer to video: " + appended.error().message());
        return;
    }
    // Advanced only after a successful append, so a failed picture does not count as the last one
    // written.
    lastMilliseconds_ = milliseconds;
}

// Returns false when a recording is already running or the writer cannot be created; in both cases
// writer_ is left as it was.
bool ScreenCaptureView::startRecording() {
    if (writer_) {
        return false;
    }
    std::error_code error;
    const auto output = outputFile();
    // A file that does not exist is no error here. A failed removal is only logged, and the writer
    // is still tried.
    fs::remove(output, error);
    if (error) {
        platform::consoleLine("Could not delete old recording file at path:  " + output.string());
    }
    const auto size = recordedSize(frame().size);
    auto writer = platform::av::MovieWriter::create(output, static_cast<int>(size.width),
                                                    static_cast<int>(size.height));
    if (!writer) {
        platform::logError(*this, "startRecording", " " + writer.error().message());
        VelkAlertView::make("Error", "The recording couldn\u2019t be started: " + writer.error().message())
            ->show();
        return false;
    }
    writer_ = std::move(writer).value();
    startedAt_ = platform::RunLoop::main().now();
    // Below zero, so that a first picture at 0 milliseconds passes the check in redraw.
    lastMilliseconds_ = -1;
    redraw();
    return true;
}

void ScreenCaptureView::stopRecording() {
    if (!writer_) {
        return;
    }
    // Taken out before finishing, so later redraws append nothing and a second stop returns early.
    const auto writer = std::exchange(writer_, nullptr);
    writer->finish([weak = std::weak_ptr(self())](platform::Result<void> written) {
        // Stays empty when writing failed; the delegate is told either way, provided the view and
        // the delegate still exist.
        std::optional<platform::Url> movie;
        if (!written) {
            platform::consoleLine("finishWriting returned NO: " + written.error().message());
        } else {
            movie = platform::Url::fileUrl(outputFile());
            platform::consoleLine("Completed recording, file is stored at:  " + movie->absoluteString());
        }
        const auto view = weak.lock();
        if (const auto listener = view ? view->delegate.lock() : nullptr) {
            listener->recordingFinished(movie);
        }
    });
}

} // namespace harrowmere
