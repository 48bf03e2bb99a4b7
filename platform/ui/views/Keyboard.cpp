/*
 * Works out where the on-screen keyboard lies and announces its coming and going. Visibility is
 * read from the first responder, not stored; the one thing kept is a flag in the current process
 * state that mutes hide announcements while one input takes over from another.
 */
#include "platform/ui/views/Keyboard.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/ProcessState.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/views/View.h"

namespace platform::ui {

namespace {

bool& handingOver() {
    struct Holder {
        bool inProgress{false};
    };
    return ProcessState::current().member<Holder>().inProgress;
}

nlohmann::json userInfo() {
    const graphics::Rect box = Keyboard::frame();
    return {{Keyboard::frameEndUserInfoKey,
             {{"x", box.origin.x}, {"y", box.origin.y}, {"width", box.width()}, {"height", box.height()}}},
            {Keyboard::animationDurationUserInfoKey, Keyboard::animationDuration}};
}

} // namespace

bool Keyboard::isVisible() {
    return View::firstResponder() != nullptr;
}

graphics::Rect Keyboard::frame() {
    const graphics::Rect screen = Screen::main().bounds();
    // On a screen at the origin, 1024 wide and 768 high, the tablet height applies and the frame
    // is {0, 504, 1024, 264}.
    const double height = screen.width() >= 768 ? tabletHeight : phoneHeight;
    return {screen.minX(), screen.maxY() - height, screen.width(), height};
}

void Keyboard::textInputBecameFirstResponder() {
    auto& center = NotificationCenter::defaultCenter();
    center.post(willShowNotification, nullptr, userInfo());
    center.post(didShowNotification, nullptr, userInfo());
}

void Keyboard::textInputResigned() {
    if (handingOver()) {
        return;
    }
    auto& center = NotificationCenter::defaultCenter();
    center.post(willHideNotification, nullptr, userInfo());
    center.post(didHideNotification, nullptr, userInfo());
}

Keyboard::HandOver::HandOver() : outer_(!handingOver()) {
    handingOver() = true;
}

Keyboard::HandOver::~HandOver() {
    // Hand-overs may nest: an inner one found the flag already set and leaves it set for the outer
    // one.
    if (outer_) {
        handingOver() = false;
    }
}

} // namespace platform::ui
