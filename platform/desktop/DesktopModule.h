#pragma once

#include "platform/core/Result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::desktop {

// A size on the desktop, in pixels.
struct PixelSize {
    int width = 0;
    int height = 0;

    bool operator==(const PixelSize&) const = default;
};

// What a person did to the program's window, as far as the program answers it.
struct DesktopEvent {
    enum class Kind {
        // The window was closed.
        quit,
        // The window's contents were lost and must be drawn again.
        exposed,
        // The window took another size; its contents must be drawn again to fit it.
        resized,
        // The primary mouse button; motion comes whether or not it is held.
        pointerDown,
        pointerMove,
        pointerUp,
        wheel,
        text,
        escapeKey,
        backspaceKey,
        returnKey,
    };
    Kind kind = Kind::exposed;
    // Pointer and wheel events: where the pointer is, in window pixels.
    int x = 0;
    int y = 0;
    // Wheel: notches turned, positive away from the person.
    double notches = 0;
    // Text: what was typed, in UTF-8.
    std::string text;
};

// A window on the desktop that takes typed text while it is open; a person may resize it.
class NativeWindow {
public:
    virtual ~NativeWindow() = default;
    // The next event waiting, without blocking.
    virtual std::optional<DesktopEvent> nextEvent() = 0;
    // The area the window draws, in pixels.
    virtual PixelSize size() const = 0;
    // What the desktop draws around that area (title bar, borders), both sides together; none
    // when the desktop does not say.
    virtual PixelSize decorations() const = 0;
    virtual void resize(PixelSize size) = 0;
    // Shows premultiplied ARGB pixels, rows of `width`, centred in the window (their top left at
    // half the difference of the sizes, rounded down) on black; the window is opaque. False when
    // the window could not show them.
    virtual bool show(std::span<const std::uint32_t> pixels, int width, int height) = 0;
};

// A sound device opened for one format of interleaved float samples.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Replaces whatever the device played with these samples and starts playing them.
    virtual void play(std::span<const float> samples) = 0;
    virtual void stop() = 0;
};

// A sound input (a microphone) opened for one format of interleaved float samples; it records
// from the moment it opens.
class AudioCapture {
public:
    virtual ~AudioCapture() = default;
    // What it recorded since it opened or since the last call, oldest first.
    virtual std::vector<float> takeSamples() = 0;
};

// The desktop's clipboard, which other programs paste from.
class DesktopClipboard {
public:
    virtual ~DesktopClipboard() = default;
    // Holds these until something else is copied: text (UTF-8), and a picture as PNG bytes unless
    // `png` is empty. Fails when the clipboard refuses; answers false when it took the text but
    // left the picture out (a desktop whose clipboard takes text only).
    virtual Result<bool> offer(std::string text, std::vector<std::uint8_t> png) = 0;
};

// The desktop's window, sound (out and in) and clipboard, in a module of their own (SDL, X11), loaded only
// by a run that opens a window, plays to the sound device or copies. Safe on the main thread only.
class DesktopModule {
public:
    virtual Result<std::unique_ptr<NativeWindow>> openWindow(const std::string& title, PixelSize size) = 0;
    // The part of the main display that windows may take (without panels and docks); nothing
    // when the desktop cannot say.
    virtual std::optional<PixelSize> usableDisplayArea() = 0;
    virtual Result<std::unique_ptr<AudioDevice>> openAudioDevice(int sampleRate, int channels) = 0;
    // The desktop's default sound input; fails when there is none or it cannot be opened.
    virtual Result<std::unique_ptr<AudioCapture>> openAudioCapture(int sampleRate, int channels) = 0;
    // The module's clipboard, made on first use and kept while the program runs.
    virtual Result<DesktopClipboard*> clipboard() = 0;

    // Loaded on the first call; nullptr, after one console line, when the module cannot be.
    static DesktopModule* shared();

protected:
    ~DesktopModule() = default;
};

} // namespace platform::desktop
