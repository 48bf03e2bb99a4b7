/*
 * Both menus lead to offer(), which checks the file, copies it out, lets the application open the
 * copy and then records the offer. The record goes both into this object and into a log shared by
 * the process, and only after the copy has succeeded, so a failed attempt leaves the previous
 * lastOffer_ in place.
 */
#include "platform/ui/controllers/DocumentInteractionController.h"

#include "platform/core/ConsoleLog.h"
#include "platform/core/PersonalFolders.h"
#include "platform/core/ProcessState.h"
#include "platform/ui/application/Application.h"

#include <system_error>

namespace platform::ui {

namespace {

std::vector<DocumentInteractionController::Offer>& offerLog() {
    struct Holder {
        std::vector<DocumentInteractionController::Offer> log;
    };
    return ProcessState::current().member<Holder>().log;
}

} // namespace

// This refers to the live log, so later offers appear in it, but adding one may move the entries;
// don't hold references to single offers.
const std::vector<DocumentInteractionController::Offer>& DocumentInteractionController::offers() {
    return offerLog();
}

std::filesystem::path DocumentInteractionController::outboxFolder() {
    return PersonalFolders::shared().downloads();
}

bool DocumentInteractionController::presentOpenInMenu(const graphics::Rect& rect,
                                                      const std::shared_ptr<View>&, bool) {
    return offer(Menu::OpenIn, rect);
}

bool DocumentInteractionController::presentOptionsMenu(const graphics::Rect& rect,
                                                       const std::shared_ptr<View>&, bool) {
    return offer(Menu::Options, rect);
}

bool DocumentInteractionController::offer(Menu menu, const graphics::Rect& rect) {
    const auto file = url_ ? url_->filePath() : std::nullopt;
    std::error_code error;
    // With an error code passed in, a missing or unreadable path gives false here instead of
    // throwing.
    if (!file || !std::filesystem::is_regular_file(*file, error)) {
        consoleLine("Open in: nothing to offer at " +
                    (url_ ? url_->absoluteString() : std::string("no URL")));
        return false;
    }
    // Only the file name is kept, so a/x.pdf and b/x.pdf share one destination and the later offer
    // overwrites the earlier copy.
    const std::filesystem::path copy = outboxFolder() / file->filename();
    std::filesystem::create_directories(copy.parent_path(), error);
    // The error is tested, not the result of create_directories, which is also false when the
    // folder already exists.
    if (error ||
        !std::filesystem::copy_file(*file, copy, std::filesystem::copy_options::overwrite_existing, error)) {
        consoleLine("Open in: could not copy " + file->string() + " to " + copy.string() + ": " +
                    error.message());
        return false;
    }
    Application::shared().allowOpeningFile(copy);
    consoleLine("Open in: offered " + file->filename().string() + " at " + copy.string());
    lastOffer_ = Offer{*file, copy, menu, rect};
    offerLog().push_back(*lastOffer_);
    return true;
}

} // namespace platform::ui
