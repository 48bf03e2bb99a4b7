#pragma once

#include "platform/ui/application/UrlOpener.h"

#include <string>

namespace platform::desktop {

// The desktop's opener (xdg-open, found on PATH), started on one address at a time. It is
// given the address as its one argument; a failure it reports later, by its exit, is one
// console line.
class DesktopUrlOpener final : public ui::UrlOpener {
public:
    static constexpr const char* programName = "xdg-open";

    bool isAvailable() const override;
    Result<void> open(const Url& address) override;
};

} // namespace platform::desktop
