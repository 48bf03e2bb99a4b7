#pragma once

#include "platform/core/Result.h"
#include "platform/core/Url.h"

namespace platform::ui {

// Another program that opens addresses: the desktop's, which a window run installs.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Whether there is such a program to start.
    virtual bool isAvailable() const = 0;
    // Starts it on the address; fails, with why, when it cannot be started. How it ends later
    // is its own to report.
    virtual Result<void> open(const Url& address) = 0;
};

} // namespace platform::ui
