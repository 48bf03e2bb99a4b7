/*
 * Records the key window by rendering it on a repeating main-loop timer and handing the pictures
 * to a MovieWriter. Starting makes the writer, captures one frame at once and sets the timer;
 * stopping drops the timer, finishes the writer and gives the handler a preview of the movie. The
 * writer, the timer and the start time belong to one recording, while the path of the last movie
 * is kept after it until the movie is discarded or the recorder is reset.
 */
#include "platform/av/ScreenRecorder.h"

#include "platform/av/MediaModule.h"
#include "platform/core/AppHome.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/ProcessState.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/rendering/Renderer.h"

#include <cmath>
#include <system_error>

namespace platform::av {

namespace {

constexpr const char* movieName = "output.mp4";

// The window's size in whole pixels: 375 by 667 points at scale 2 give 750 by 1334.
std::optional<graphics::Size> pixelSizeOf(const ui::Window& window) {
    const double scale = ui::Screen::main().scale();
    const auto size = window.bounds().size;
    const double width = std::round(size.width * scale);
    const double height = std::round(size.height * scale);
    // Written as a negated range so that a NaN, for which every comparison is false, is turned
    // down as well. The bounds 2 and 8192 are themselves allowed.
    if (!(width >= 2 && height >= 2 && width <= 8192 && height <= 8192)) {
        return std::nullopt;
    }
    return graphics::Size{width, height};
}

// The handlers hear back on a later turn of the loop, as from the platform's recorder.
template <class Handler, class... Arguments> void later(Handler handler, Arguments... arguments) {
    // An empty handler is dropped here, since calling an empty std::function throws.
    if (handler) {
        RunLoop::main().post(
            [handler = std::move(handler), arguments...]() mutable { handler(arguments...); });
    }
}

} // namespace

ScreenRecorder& ScreenRecorder::shared() {
    return ProcessState::current().member<ScreenRecorder>([] { return new ScreenRecorder; });
}

ScreenRecorder::ScreenRecorder() : renderTarget_(std::make_unique<ui::RenderTarget>()) {}

ScreenRecorder::~ScreenRecorder() = default;

bool ScreenRecorder::isAvailable() const {
    return Settings::shared().value(availableSetting) != "false" && MediaModule::shared() != nullptr;
}

std::filesystem::path ScreenRecorder::nextMovieFile() const {
    const auto folder = AppHome::shared().temporary() / "ScreenRecordings";
    for (int number = 1;; ++number) {
        auto candidate = folder / std::to_string(number);
        // A folder that cannot be made fails the movie's creation, which says so.
        std::error_code error;
        // The call returns true only when it made the folder, so making it also claims the number:
        // with 1 and 2 present, the movie goes into 3. An error must end the search too, or the
        // loop would fail on each number without end.
        if (std::filesystem::create_directories(candidate, error) || error) {
            return candidate / movieName;
        }
    }
}

void ScreenRecorder::startRecording(StartHandler handler) {
    if (!isAvailable()) {
        return later(std::move(handler), Result<void>(Error{"The screen cannot be recorded here."}));
    }
    if (isRecording()) {
        return later(std::move(handler), Result<void>(Error{"The screen is being recorded already."}));
    }
    const auto window = ui::Application::shared().keyWindow();
    const auto size = window ? pixelSizeOf(*window) : std::nullopt;
    if (!size) {
        return later(std::move(handler), Result<void>(Error{"There is no window to record."}));
    }
    auto writer = MovieWriter::create(nextMovieFile(), static_cast<int>(size->width),
                                      static_cast<int>(size->height), openMicrophone());
    if (!writer) {
        return later(std::move(handler), Result<void>(std::move(writer).error()));
    }
    writer_ = std::move(writer).value();
    // Frame times count from here, so this must be set before the first capture.
    startTime_ = RunLoop::main().now();
    // The first frame is taken at once and not one timer interval later, because the writer's time
    // 0, and with it the sound track, begins with the first frame.
    captureFrame();
    timer_ =
        RunLoop::main().scheduleTimer(1 / framesPerSecond, true, [](Timer&) { shared().captureFrame(); });
    later(std::move(handler), Result<void>());
}

std::unique_ptr<SoundCapture> ScreenRecorder::openMicrophone() const {
    if (!isMicrophoneEnabled) {
        return nullptr;
    }
    auto microphone = SoundCapture::openMicrophone();
    // A microphone that cannot be opened does not stop the recording: it is logged, and the writer
    // gets no capture.
    if (!microphone) {
        consoleLine("Screen recording: the microphone is not recorded (" + microphone.error().message() +
                    "); the movie's sound is the program's own");
        return nullptr;
    }
    return std::move(microphone).value();
}

void ScreenRecorder::captureFrame() {
    const auto window = ui::Application::shared().keyWindow();
    // The timer may fire while no window is key; that frame is left out and the recording goes on.
    if (!writer_ || !window) {
        return;
    }
    const auto frame = renderTarget_->render(*window, ui::Screen::main().scale());
    if (!frame) {
        return;
    }
    // A frame the movie cannot take (the window changed size, the encoder is behind) is left
    // out; the one before it shows longer.
    const auto milliseconds = std::llround((RunLoop::main().now() - startTime_) * 1000);
    (void)writer_->appendFrame(*frame, milliseconds);
}

void ScreenRecorder::stopRecording(StopHandler handler) {
    if (!isRecording()) {
        return later(std::move(handler), Result<std::shared_ptr<RecordingPreviewController>>(
                                             Error{"The screen is not being recorded."}));
    }
    // The timer goes first, so that no further frame is captured for a movie being closed.
    timer_.reset();
    // Moving the writer out leaves writer_ empty, which makes captureFrame() do nothing. The local
    // pointer may end with this method, as the writer keeps itself alive until its completion has
    // run.
    const auto writer = std::move(writer_);
    const auto movie = writer->file();
    lastMovie_ = movie;
    writer->finish([handler = std::move(handler), movie](Result<void> finished) {
        if (!handler) {
            return;
        }
        if (!finished) {
            // On failure the writer has removed the file, so the handler gets the error and no
            // preview.
            handler(std::move(finished).error());
            return;
        }
        handler(std::make_shared<RecordingPreviewController>(movie));
    });
}

void ScreenRecorder::discardRecording(std::function<void()> handler) {
    removeLastMovie();
    later(std::move(handler));
}

void ScreenRecorder::removeLastMovie() {
    if (lastMovie_) {
        std::error_code ignored;
        // The whole numbered folder goes, not just the file, because nextMovieFile() made it for
        // this one movie.
        std::filesystem::remove_all(lastMovie_->parent_path(), ignored);
        lastMovie_.reset();
    }
}

void ScreenRecorder::reset() {
    timer_.reset();
    // Dropping a writer that was not finished abandons its movie, and the writer's destructor
    // removes the file.
    writer_.reset();
    removeLastMovie();
    isMicrophoneEnabled = false;
}

} // namespace platform::av
