/*
 * Hands shared content to two places outside the program. Copy goes through the desktop module to
 * its clipboard, while Mail writes the pictures as PNG files into the outbox and starts a mail
 * program that is given their paths. mail() succeeds once that program has started; how it ends
 * reaches only the console. The files stay after mail() returns, because the mail program reads
 * them on its own time, and the next construction clears them.
 */
#include "platform/desktop/DesktopShareDestinations.h"

#include "platform/core/AppHome.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/ChildProcess.h"
#include "platform/core/ConsoleLog.h"
#include "platform/desktop/DesktopModule.h"
#include "platform/graphics/ImageCodec.h"

#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace platform::desktop {

// Empties the whole outbox, so an instance made while a mail program still reads its attachments
// would take them away.
DesktopShareDestinations::DesktopShareDestinations() {
    std::error_code ignored;
    std::filesystem::remove_all(outbox(), ignored);
}

std::filesystem::path DesktopShareDestinations::outbox() {
    return AppHome::shared().root() / "Outbox";
}

Result<void> DesktopShareDestinations::copy(const ui::SharedContent& content) {
    DesktopModule* desktop = DesktopModule::shared();
    if (desktop == nullptr) {
        return Error{"the desktop module is missing"};
    }
    DesktopClipboard* clipboard = TRY(desktop->clipboard());
    std::vector<std::uint8_t> png;
    if (!content.pictures.empty()) {
        auto encoded = graphics::encodePng(content.pictures.front());
        if (!encoded) {
            return Error{"the picture could not be made a PNG"};
        }
        png = std::move(*encoded);
    }
    // Noted before the move below takes the bytes; it tells a picture left out from none offered.
    const bool withPicture = !png.empty();
    const bool pictureTaken = TRY(clipboard->offer(content.text, std::move(png)));
    if (withPicture && !pictureTaken) {
        consoleLine("Share: Copy put the text on the clipboard without the picture: this desktop's clipboard "
                    "takes text only");
    }
    return {};
}

Result<void> DesktopShareDestinations::mail(const ui::SharedContent& content) {
    std::vector<std::string> arguments{"--utf8", "--body", content.text};
    for (const auto& picture : content.pictures) {
        auto encoded = graphics::encodePng(picture);
        if (!encoded) {
            return Error{"a picture could not be made a PNG"};
        }
        // A folder that cannot be created is not reported here; the write below then fails and
        // reports it.
        std::error_code error;
        std::filesystem::create_directories(outbox(), error);
        // The counter runs on across mails: process 4321 writes picture-4321-1.png, then
        // picture-4321-2.png, so a later mail does not replace an earlier one's file.
        const auto file = outbox() / ("picture-" + std::to_string(::getpid()) + "-" +
                                      std::to_string(++attachmentsWritten_) + ".png");
        if (const auto written = writeFileAtomically(
                file, std::string_view(reinterpret_cast<const char*>(encoded->data()), encoded->size()));
            !written) {
            return Error{"the picture could not be written to " + file.string() + ": " +
                         written.error().message()};
        }
        arguments.insert(arguments.end(), {"--attach", file.string()});
    }
    auto started = startProgram(mailProgram, arguments, [](const ChildExit& how) {
        if (!how.succeeded()) {
            consoleLine(std::string("Share: the desktop's mail program (") + mailProgram + ") ended with " +
                        how.description());
        }
    });
    if (!started) {
        return Error{std::string("the desktop's mail program (") + mailProgram +
                     ") could not be started: " + started.error().message()};
    }
    return {};
}

} // namespace platform::desktop
