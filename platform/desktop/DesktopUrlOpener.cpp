/*
 * Passes an address to the desktop's opener as a child process. open() reports only whether the
 * program started; its exit comes later, to the callback.
 */
#include "platform/desktop/DesktopUrlOpener.h"

#include "platform/core/ChildProcess.h"
#include "platform/core/ConsoleLog.h"
#include "platform/ui/application/DesktopAddress.h"

namespace platform::desktop {

bool DesktopUrlOpener::isAvailable() const {
    return findOnPath(programName).has_value();
}

Result<void> DesktopUrlOpener::open(const Url& address) {
    // Made now and copied into the callback, which may run after open() has returned and `address`
    // is gone.
    const std::string summary = "'" + ui::addressSummary(address) + "'";
    // An address always begins with its scheme, so the opener cannot take it for an option.
    auto started = startProgram(programName, {address.absoluteString()}, [summary](const ChildExit& how) {
        if (!how.succeeded()) {
            consoleLine(std::string("The desktop's opener (") + programName + ") could not open " + summary +
                        ": it ended with " + how.description());
        }
    });
    if (!started) {
        return Error{std::string("the desktop's opener (") + programName +
                     ") could not be started: " + started.error().message()};
    }
    return {};
}

} // namespace platform::desktop
