#pragma once

#include "platform/graphics/Geometry.h"

namespace platform::ui {

// The on-screen keyboard, as far as the program sees it: it comes up when a text input becomes
// first responder and goes when the last one resigns, each time announced on the default
// notification centre with the keyboard's frame (screen coordinates) in the user info.
class Keyboard {
public:
    static constexpr const char* willShowNotification = "UIKeyboardWillShowNotification";
    static constexpr const char* didShowNotification = "UIKeyboardDidShowNotification";
    static constexpr const char* willHideNotification = "UIKeyboardWillHideNotification";
    static constexpr const char* didHideNotification = "UIKeyboardDidHideNotification";
    // The frame as {"x", "y", "width", "height"} in points.
    static constexpr const char* frameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
    static constexpr const char* animationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
    static constexpr double animationDuration = 0.25;
    static constexpr double phoneHeight = 216;
    static constexpr double tabletHeight = 264;

    // Up while a text input is first responder, the only kind of view that becomes one.
    static bool isVisible();
    // Along the bottom of the main screen, whether shown or not.
    static graphics::Rect frame();

    // Told by text inputs. A resignation during a hand-over keeps the keyboard up; the input
    // taking over announces it again.
    static void textInputBecameFirstResponder();
    static void textInputResigned();

    // Held by a text input while it takes first responder from whichever view has it.
    class HandOver {
    public:
        HandOver();
        ~HandOver();
        HandOver(const HandOver&) = delete;
        HandOver& operator=(const HandOver&) = delete;

    private:
        bool outer_;
    };
};

} // namespace platform::ui
