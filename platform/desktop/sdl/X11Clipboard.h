#pragma once

#include "platform/desktop/DesktopModule.h"

#include <memory>

namespace platform::desktop {

// Owns the X11 CLIPBOARD selection while the program runs and answers other programs' requests
// for it (text as UTF-8, pictures as image/png) on a thread of its own, with a connection of
// its own to the display.
class X11Clipboard final : public DesktopClipboard {
public:
    // Fails when the display cannot be reached.
    static Result<std::unique_ptr<X11Clipboard>> open();
    ~X11Clipboard() override;
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    Result<bool> offer(std::string text, std::vector<std::uint8_t> png) override;

private:
    struct State;
    explicit X11Clipboard(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace platform::desktop
