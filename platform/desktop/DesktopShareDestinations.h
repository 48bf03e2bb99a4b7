#pragma once

#include "platform/ui/controllers/ActivityViewController.h"

#include <filesystem>

namespace platform::desktop {

// The share sheet's Copy and Mail on the desktop: Copy puts the text and the first picture (as
// PNG) on the desktop's clipboard; Mail starts the desktop's mail program (xdg-email) with the
// text as the body and each picture attached, written whole under Outbox/ of the home first.
// Made once a window run starts, which empties the outbox an earlier run left.
class DesktopShareDestinations final : public ui::ShareDestinations {
public:
    static constexpr const char* mailProgram = "xdg-email";

    DesktopShareDestinations();

    Result<void> copy(const ui::SharedContent& content) override;
    Result<void> mail(const ui::SharedContent& content) override;

    static std::filesystem::path outbox();

private:
    int attachmentsWritten_ = 0;
};

} // namespace platform::desktop
