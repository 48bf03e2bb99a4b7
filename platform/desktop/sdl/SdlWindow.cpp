#include "platform/desktop/sdl/SdlWindow.h"

#include <SDL.h>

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
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            return ofKind(Kind::exposed);
        }
        return std::nullopt;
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

} // namespace

Result<std::unique_ptr<NativeWindow>> SdlWindow::open(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return Failure{std::string("cannot open a window: ") + SDL_GetError()};
    }
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    if (window == nullptr) {
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Failure{"cannot open a window: " + error};
    }
    SDL_StartTextInput();
    return std::unique_ptr<NativeWindow>(new SdlWindow(window));
}

SdlWindow::~SdlWindow() {
    SDL_StopTextInput();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::optional<DesktopEvent> SdlWindow::nextEvent() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (auto answered = translated(event)) {
            return answered;
        }
    }
    return std::nullopt;
}

bool SdlWindow::show(std::span<const std::uint32_t> pixels, int width, int height) {
    SDL_Surface* target = SDL_GetWindowSurface(window_);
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
    const bool blitted = SDL_BlitSurface(source, nullptr, target, nullptr) == 0;
    SDL_FreeSurface(source);
    return blitted && SDL_UpdateWindowSurface(window_) == 0;
}

} // namespace platform::desktop
