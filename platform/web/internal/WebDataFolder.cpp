/*
 * Picks the folder pair the engine stores its data in. The shared folder is made and locked first,
 * and only the run that gets the lock builds its data and cache folders there; any other outcome,
 * a failed create as much as a held lock, leads to the run's private folder.
 */
#include "platform/web/internal/WebDataFolder.h"

#include "platform/core/AppHome.h"
#include "platform/core/ConsoleLog.h"
#include "platform/web/internal/PrivateRuntimeFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform::web {
namespace {

Result<WebDataFolder> madeBelow(const std::filesystem::path& root) {
    WebDataFolder folder{root / "Data", root / "Caches"};
    std::error_code error;
    std::filesystem::create_directories(folder.data, error);
    // A second successful call would clear the error of the first, so it runs only when there is
    // none.
    if (!error) {
        std::filesystem::create_directories(folder.caches, error);
    }
    if (error) {
        return Error{"cannot make " + root.string() + ": " + error.message()};
    }
    return folder;
}

// The lock's descriptor stays open for the process's life; the lock goes with the process.
bool lockFolder(const std::filesystem::path& root) {
    const int descriptor = ::open((root / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) {
        return false;
    }
    // LOCK_NB makes a held lock fail at once; without it this run would wait until the other
    // ended.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return false;
    }
    return true;
}

} // namespace

Result<WebDataFolder> WebDataFolder::claim() {
    const std::filesystem::path shared = AppHome::shared().root() / "Library" / "WebKit";
    std::error_code error;
    std::filesystem::create_directories(shared, error);
    if (!error && lockFolder(shared)) {
        return madeBelow(shared);
    }
    const std::filesystem::path runFolder = TRY(privateRuntimeFolder());
    consoleLine("WebView: " + shared.string() +
                " is in use by another run; this run keeps its web data in a private folder until it ends");
    return madeBelow(runFolder / "WebKit");
}

} // namespace platform::web
