/*
 * Turns one SDL window into the events and the drawing area the program works with. Video is
 * started by the first call that needs it, here open() or usableDisplayArea(), and stays up when
 * windows close. nextEvent() pulls from SDL's queue and passes each event through translated(),
 * which drops those the program does not answer. show() goes the other way, copying a finished
 * frame into the window's own pixels and then presenting them. SDL expects its video and event
 * calls on the main thread.
 */
#include "platform/desktop/sdl/SdlWindow.h"

#include <SDL.h>
#include <optional>
#include <string>

namespace platform::desktop {
namespace {

DesktopEvent pointerEvent(DesktopEvent::Kind kind, int x, int y) {
    DesktopEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    return event;
}

DesktopEvent ofKind(DesktopEvent::Kind kind) {
    DesktopEvent event;
    event.kind = kind;
    return event;
}

// The event the program answers, or nothing for one it ignores.
std::optional<DesktopEvent> translated(const SDL_Event& event) {
    using Kind = DesktopEvent::Kind;
    switch (event.type) {
    case SDL_QUIT:
        return ofKind(Kind::quit);
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
            return ofKind(Kind::exposed);
        // SDL sends this for a size set by resize() as well as by the person, so both lead to a
        // redraw.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return ofKind(Kind::resized);
        default:
            return std::nullopt;
        }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT) {
            return std::nullopt;
        }
        return pointerEvent(event.type == SDL_MOUSEBUTTONDOWN ? Kind::pointerDown : Kind::pointerUp,
                            event.button.x, event.button.y);
    case SDL_MOUSEMOTION:
        return pointerEvent(Kind::pointerMove, event.motion.x, event.motion.y);
    case SDL_MOUSEWHEEL: {
        int x = 0;
        int y = 0;
        // A wheel event's x and y are scroll amounts, so the pointer's place has to be asked for
        // separately.
        SDL_GetMouseState(&x, &y);
        auto wheel = pointerEvent(Kind::wheel, x, y);
        wheel.notches = event.wheel.y;
        return wheel;
    }
    case SDL_TEXTINPUT: {
        auto text = ofKind(Kind::text);
        text.text = event.text.text;
        return text;
    }
    case SDL_KEYDOWN:
        switch (event.key.keysym.sym) {
        case SDLK_ESCAPE:
            return ofKind(Kind::escapeKey);
        case SDLK_BACKSPACE:
            return ofKind(Kind::backspaceKey);
        case SDLK_RETURN:
            return ofKind(Kind::returnKey);
        default:
            return std::nullopt;
        }
    default:
        return std::nullopt;
    }
}

// Whether SDL's video runs, else why it cannot. It is started once and kept: quitting it
// unloads the X libraries, which lose what they keep for the life of the process.
const Result<void>& videoStarted() {
    // A failure is kept too: later calls get the same error without another try.
    static const Result<void> started =
        SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 ? Result<void>() : Result<void>(Error{SDL_GetError()});
    return started;
}

} // namespace

Result<std::unique_ptr<NativeWindow>> SdlWindow::open(const std::string& title, PixelSize size) {
    if (const Result<void>& started = videoStarted(); !started) {
        return Error{"cannot open a window: " + started.error().message()};
    }
    // Frames come drawn and scaled: they go straight to the window's own pixels, with no
    // renderer for which SDL would make the window again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          size.width, size.height, SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        return Error{std::string("cannot open a window: ") + SDL_GetError()};
    }
    // Typed text arrives as SDL_TEXTINPUT only while text input is on; the destructor turns it
    // off.
    SDL_StartTextInput();
    return std::unique_ptr<NativeWindow>(new SdlWindow(window));
}

SdlWindow::~SdlWindow() {
    SDL_StopTextInput();
    SDL_DestroyWindow(window_);
}

std::optional<PixelSize> SdlWindow::usableDisplayArea() {
    SDL_Rect area{};
    const bool known =
        videoStarted() && SDL_GetDisplayUsableBounds(0, &area) == 0 && area.w > 0 && area.h > 0;
    return known ? std::optional<PixelSize>(PixelSize{area.w, area.h}) : std::nullopt;
}

PixelSize SdlWindow::size() const {
    PixelSize size;
    SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
}

PixelSize SdlWindow::decorations() const {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) {
        return {};
    }
    // Borders of 2 left, 2 right, 30 on top and 2 below give 4 by 32.
    return {left + right, top + bottom};
}

void SdlWindow::resize(PixelSize size) {
    SDL_SetWindowSize(window_, size.width, size.height);
}

std::optional<DesktopEvent> SdlWindow::nextEvent() {
    SDL_Event event;
    // Ignored events are skipped here, so an empty answer means that the queue is empty and a
    // caller's loop does not stop early.
    while (SDL_PollEvent(&event) != 0) {
        if (auto answered = translated(event)) {
            return answered;
        }
    }
    return std::nullopt;
}

bool SdlWindow::show(std::span<const std::uint32_t> pixels, int width, int height) {
    // Asked for on every call, because a resize makes the earlier surface invalid.
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    // The product is taken in size_t, as it could overflow an int; with too few pixels SDL would
    // read past the span.
    if (target == nullptr || width <= 0 || height <= 0 ||
        pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return false;
    }
    // Cairo's premultiplied ARGB words; the window is opaque, so they can be shown as they are.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels.data()), width,
                                                             height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (source == nullptr) {
        return false;
    }
    // A frame 800 wide in a window 1001 wide starts at (1001 - 800) / 2 = 100, leaving 101 black
    // columns on the right.
    SDL_Rect placed{(target->w - width) / 2, (target->h - height) / 2, width, height};
    // The whole window is blackened first, since old pixels would otherwise stay visible around a
    // smaller frame.
    const bool blitted = SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0)) == 0 &&
                         SDL_BlitSurface(source, nullptr, target, &placed) == 0;
    // Frees only the surface; it wrapped the caller's pixels without copying or owning them.
    SDL_FreeSurface(source);
    return blitted && SDL_UpdateWindowSurface(window_) == 0;
}

} // namespace platform::desktop
