#pragma once

#include "platform/av/MovieWriter.h"
#include "platform/av/RecordingPreviewController.h"
#include "platform/av/SoundCapture.h"
#include "platform/core/Result.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Settings.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class ProcessState;
}

namespace platform::ui {
class RenderTarget;
}

namespace platform::av {

// The device's screen recorder: while it records, the key window is drawn framesPerSecond
// times a second on the main loop's clock into an H.264 movie of the window's size in pixels
// ("output.mp4" in a folder of tmp/), with a sound track of the program's own sound and, while
// the microphone switch is on, the desktop's microphone mixed in (without one, one console line
// says so and the program's sound is the track). Stopping hands out a preview of the movie;
// discarding removes it. One recording at a time; main thread only.
//
//   "screen-recording.available"  "true" (default) or "false": a device without the recorder
class ScreenRecorder {
public:
    static constexpr Setting availableSetting{"screen-recording.available", "true"};
    static constexpr double framesPerSecond = 10;

    using StartHandler = std::function<void(Result<void>)>;
    using StopHandler = std::function<void(Result<std::shared_ptr<RecordingPreviewController>>)>;

    static ScreenRecorder& shared();

    // The setting allows it and the media module can write movies.
    bool isAvailable() const;
    bool isRecording() const { return writer_ != nullptr; }
    bool isMicrophoneEnabled = false;

    // The handler runs on the main loop once the first frame is in, or with the reason nothing
    // is recorded (no recorder, already recording, no window, no movie).
    void startRecording(StartHandler handler);
    // Finishes the movie without blocking the main loop; the handler then gets its preview, or
    // the failure (not recording, the encoder failed).
    void stopRecording(StopHandler handler);
    // Removes the last recording's movie; the handler, when given, runs once it is gone.
    void discardRecording(std::function<void()> handler = nullptr);

    // Stops without a preview and discards (tests, between runs).
    void reset();

private:
    ScreenRecorder();
    ~ScreenRecorder();
    // The microphone when the switch is on and the desktop has one.
    std::unique_ptr<SoundCapture> openMicrophone() const;
    // Made and ended by the process state.
    friend class platform::ProcessState;
    void captureFrame();
    std::filesystem::path nextMovieFile() const;
    void removeLastMovie();

    std::shared_ptr<MovieWriter> writer_;
    ScheduledTimer timer_;
    std::unique_ptr<ui::RenderTarget> renderTarget_;
    double startTime_ = 0;
    std::optional<std::filesystem::path> lastMovie_;
};

} // namespace platform::av
