#include "app/program/DesktopWindow.h"

#include "app/program/Navigation.h"
#include "app/program/ProgramSession.h"
#include "app/program/TreeDump.h"
#include "app/program/ViewInspection.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/events/TouchInjector.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/ScrollView.h"
#include "platform/ui/views/View.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace harrowmere::program {
namespace {

// What the screen shows, as far as a change of it matters: the tree and its GIFs' frames.
std::string shownState(platform::ui::Window& window) {
    std::string state = dumpTree(window);
    for (const auto& entry : viewsInDrawingOrder(window)) {
        if (const auto* imageView = dynamic_cast<const platform::ui::ImageView*>(entry.view.get())) {
            state += std::to_string(imageView->currentGifFrame()) + ",";
        }
    }
    return state;
}

} // namespace

platform::Result<std::unique_ptr<DesktopWindow>> DesktopWindow::open(ProgramSession& session) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return platform::Failure{std::string("cannot open a window: ") + SDL_GetError()};
    }
    const auto bounds = session.window().bounds();
    const double scale = platform::ui::Screen::main().scale();
    SDL_Window* window = SDL_CreateWindow("Harrowmere", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          static_cast<int>(std::lround(bounds.width() * scale)),
                                          static_cast<int>(std::lround(bounds.height() * scale)), 0);
    if (window == nullptr) {
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return platform::Failure{"cannot open a window: " + error};
    }
    SDL_StartTextInput();
    return std::unique_ptr<DesktopWindow>(new DesktopWindow(session, window, scale));
}

DesktopWindow::DesktopWindow(ProgramSession& session, SDL_Window* window, double scale)
    : session_(session), window_(window), scale_(scale) {
    timer_ =
        platform::RunLoop::main().scheduleTimer(frameInterval, true, [this](platform::Timer&) { tick(); });
}

DesktopWindow::~DesktopWindow() {
    timer_->invalidate();
    SDL_StopTextInput();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void DesktopWindow::tick() {
    handleEvents();
    presentIfChanged();
}

platform::graphics::Point DesktopWindow::pointAt(int x, int y) const {
    return {x / scale_, y / scale_};
}

void DesktopWindow::handleEvents() {
    auto& finger = session_.finger();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            session_.requestQuit();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                shownState_.clear();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                finger.touchDown(pointAt(event.button.x, event.button.y));
                fingerDown_ = true;
            }
            break;
        case SDL_MOUSEMOTION:
            if (fingerDown_) {
                finger.touchMove(pointAt(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && fingerDown_) {
                finger.touchMove(pointAt(event.button.x, event.button.y));
                finger.touchUp();
                fingerDown_ = false;
            }
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0;
            int y = 0;
            SDL_GetMouseState(&x, &y);
            scroll(pointAt(x, y), event.wheel.y);
            break;
        }
        case SDL_TEXTINPUT:
            platform::ui::TouchInjector::type(event.text.text);
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_ESCAPE) {
                tapBackButton(session_);
            } else if (event.key.keysym.sym == SDLK_BACKSPACE) {
                if (const auto responder = platform::ui::View::firstResponder()) {
                    responder->deleteBackward();
                }
            } else if (event.key.keysym.sym == SDLK_RETURN) {
                platform::ui::TouchInjector::type("\n");
            }
            break;
        default:
            break;
        }
    }
}

void DesktopWindow::scroll(platform::graphics::Point at, double notches) {
    for (auto view = session_.window().hitTest(at); view != nullptr; view = view->superview()) {
        if (auto* scrollView = dynamic_cast<platform::ui::ScrollView*>(view.get())) {
            const auto offset = scrollView->contentOffset();
            const double limit =
                std::max(0.0, scrollView->contentSize().height - scrollView->bounds().height());
            scrollView->setContentOffset({offset.x, std::clamp(offset.y - notches * wheelStep, 0.0, limit)});
            return;
        }
    }
}

void DesktopWindow::presentIfChanged() {
    auto& window = session_.window();
    auto state = shownState(window);
    if (state == shownState_) {
        return;
    }
    const auto frame = renderTarget_.render(window, scale_);
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!frame || target == nullptr) {
        return;
    }
    // The renderer's pixels are cairo's premultiplied ARGB words; the window is opaque, so they
    // can be shown as they are.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(frame->premultipliedPixels().data()), frame->pixelWidth(),
        frame->pixelHeight(), 32, frame->pixelWidth() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (source == nullptr) {
        return;
    }
    SDL_BlitSurface(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(window_);
    shownState_ = std::move(state);
    ++framesPresented_;
}

} // namespace harrowmere::program
