/*
 * Saves pictures and movies as numbered files in the image picker's folder and keeps the app's
 * access to the photos. A save checks the access on the calling thread, then encodes or copies on
 * the background queue into a hidden partial file, which a move turns into a numbered picture or
 * movie; the outcome goes back through the main run loop. The access comes from the settings until
 * a status is set, and the mutex guards that one field. An undetermined access must be settled
 * through requestAuthorization before a save, because a save does not ask and fails unless the
 * status is authorized.
 */
#include "platform/av/PhotoLibrary.h"

#include "platform/av/MediaModule.h"
#include "platform/core/Ascii.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/ExclusiveRename.h"
#include "platform/core/ProcessState.h"
#include "platform/core/RunLoop.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/controllers/ImagePickerController.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <system_error>
#include <unistd.h>

namespace platform::av {
namespace {

namespace fs = std::filesystem;

struct StatusName {
    std::string_view text;
    PhotoAuthorizationStatus status;
};

constexpr std::array statusNames{
    StatusName{"not-determined", PhotoAuthorizationStatus::notDetermined},
    StatusName{"restricted", PhotoAuthorizationStatus::restricted},
    StatusName{"denied", PhotoAuthorizationStatus::denied},
    StatusName{"authorized", PhotoAuthorizationStatus::authorized},
};

PhotoAuthorizationStatus statusFromText(std::string_view text) {
    for (const auto& name : statusNames) {
        if (name.text == text) {
            return name.status;
        }
    }
    // An unknown word in the setting counts as undetermined, so a mistyped value leads to the
    // permission question and not straight to access.
    return PhotoAuthorizationStatus::notDetermined;
}

// Every run on the home saves into the same camera roll: a name is taken by an exclusive move,
// so that two saves at once, in one process or two, never take the same name.
Result<fs::path> moveIntoCameraRoll(const fs::path& finished, const fs::path& roll,
                                    std::string_view extension) {
    std::error_code error;
    // Pictures and movies share one numbering, as on a camera roll.
    std::set<std::string> taken;
    // The stem drops the extension, so an existing IMG_0003.mov also rules out IMG_0003.png. If
    // the listing fails part way, the set is merely shorter, and the move below still decides
    // whether a name is free.
    for (fs::directory_iterator entry(roll, error), end; !error && entry != end; entry.increment(error)) {
        taken.insert(entry->path().stem().string());
    }
    // The lowest free number wins, so gaps left by deleted files are filled again. Four digits are
    // a minimum, not a limit: 7 gives IMG_0007 and 12345 gives IMG_12345; the last number tried is
    // 99999.
    for (int number = 1; number < 100000; ++number) {
        std::array<char, 32> name{};
        std::snprintf(name.data(), name.size(), "IMG_%04d", number);
        if (taken.contains(name.data())) {
            continue;
        }
        fs::path target = roll / (std::string(name.data()) + std::string(extension));
        // A false result means that the name was taken after the listing was made, so the loop
        // goes on to the next number.
        if (TRY(renameUnlessTaken(finished, target))) {
            return target;
        }
    }
    return Error{"The camera roll is full."};
}

// A hidden file of the camera roll that no other save uses, created empty, with no picture's
// extension so that the picker never lists it.
std::optional<fs::path> createPartialFile(const fs::path& roll, std::string_view extension) {
    // The counter keeps the threads of this process apart and the process number keeps processes
    // apart; it is atomic because saves run in the background.
    static std::atomic<unsigned> partialNumber{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path partial = roll / (".saving-" + std::to_string(::getpid()) + "-" +
                                   std::to_string(++partialNumber) + std::string(extension) + ".partial");
        // O_EXCL makes the call fail with EEXIST when the name is there already, for instance left
        // behind by an earlier process with the same number. Only that case is worth another try;
        // other errors would come back under the next name too.
        const int descriptor = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (descriptor >= 0) {
            ::close(descriptor);
            return partial;
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The bytes go to a hidden file of the camera roll first; only a complete file is moved into
// the roll, and a partial one is removed.
Result<fs::path> store(const fs::path& roll, std::string_view extension,
                       const std::function<bool(const fs::path&)>& write) {
    std::error_code error;
    fs::create_directories(roll, error);
    // The error code is tested and not the return value, which is also false when the folder
    // exists already.
    if (error) {
        return Error{error.message()};
    }
    const std::optional<fs::path> partial = createPartialFile(roll, extension);
    if (!partial || !write(*partial)) {
        if (partial) {
            // The outcome of the removal is ignored, so the caller hears about the failed write
            // and not about the cleanup.
            fs::remove(*partial, error);
        }
        return Error{"The file couldn\u2019t be written to the camera roll."};
    }
    // The partial file lies in the roll itself, so the move stays within one folder. After a
    // successful move its hidden name is gone, and only a failure leaves something to remove.
    auto saved = moveIntoCameraRoll(*partial, roll, extension);
    if (!saved) {
        fs::remove(*partial, error);
    }
    return saved;
}

bool writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may fail only on their way to the disk, as when it is full. Flushing before
    // the state is read brings that failure into the result; left to the destructor it would be
    // lost.
    out.flush();
    return static_cast<bool>(out);
}

bool copyFile(const fs::path& from, const fs::path& to) {
    std::error_code error;
    // The target exists already, as createPartialFile made it empty, so the copy would fail
    // without overwrite_existing.
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, error) && !error;
}

Error deniedFailure() {
    return Error{"The user has denied the application access to their media."};
}

void finishOnMain(PhotoLibrary::SaveCompletion completion, Result<fs::path> result) {
    RunLoop::main().post([completion = std::move(completion), result = std::move(result)]() mutable {
        completion(std::move(result));
    });
}

} // namespace

PhotoLibrary& PhotoLibrary::shared() {
    return ProcessState::current().member<PhotoLibrary>([] { return new PhotoLibrary; });
}

PhotoAuthorizationStatus PhotoLibrary::authorizationStatus() const {
    const std::lock_guard lock(mutex_);
    // A status set by the app or by an answered request wins over the setting.
    return status_.value_or(statusFromText(Settings::shared().value(authorizationSetting)));
}

void PhotoLibrary::setAuthorizationStatus(PhotoAuthorizationStatus status) {
    const std::lock_guard lock(mutex_);
    status_ = status;
}

void PhotoLibrary::requestAuthorization(std::function<void(PhotoAuthorizationStatus)> handler) {
    BackgroundQueue::global().async([this, handler = std::move(handler)] {
        PhotoAuthorizationStatus answer = authorizationStatus();
        if (answer == PhotoAuthorizationStatus::notDetermined) {
            // Any answer but "deny" grants access. The answer is stored, so later requests return
            // it without reading this setting again, until reset().
            answer = Settings::shared().value(permissionAnswerSetting) == "deny"
                         ? PhotoAuthorizationStatus::denied
                         : PhotoAuthorizationStatus::authorized;
            setAuthorizationStatus(answer);
        }
        // The mutex is not held here, so the handler may call back into the library without a
        // deadlock.
        handler(answer);
    });
}

fs::path PhotoLibrary::cameraRoll() const {
    return ui::ImagePickerController::pictureFolder();
}

bool PhotoLibrary::isVideoCompatibleWithSavedPhotosAlbum(const fs::path& file) const {
    const MediaModule* module = MediaModule::shared();
    return module != nullptr && module->isCompatibleMovie(file);
}

void PhotoLibrary::saveImage(graphics::Image image, SaveCompletion completion) {
    if (authorizationStatus() != PhotoAuthorizationStatus::authorized) {
        finishOnMain(std::move(completion), deniedFailure());
        return;
    }
    // The folder is looked up on the calling thread, before the job is queued.
    BackgroundQueue::global().async(
        [roll = cameraRoll(), image = std::move(image), completion = std::move(completion)]() mutable {
            const auto bytes = graphics::encodePng(image);
            if (!bytes) {
                finishOnMain(std::move(completion), Error{"The image couldn\u2019t be encoded."});
                return;
            }
            // The bytes can be captured by reference because store() calls the writing function
            // before it returns.
            finishOnMain(std::move(completion), store(roll, ".png", [&bytes](const fs::path& partial) {
                             return writeBytes(partial, *bytes);
                         }));
        });
}

void PhotoLibrary::saveVideo(fs::path movie, SaveCompletion completion) {
    if (authorizationStatus() != PhotoAuthorizationStatus::authorized) {
        finishOnMain(std::move(completion), deniedFailure());
        return;
    }
    BackgroundQueue::global().async([this, roll = cameraRoll(), movie = std::move(movie),
                                     completion = std::move(completion)]() mutable {
        if (!isVideoCompatibleWithSavedPhotosAlbum(movie)) {
            finishOnMain(std::move(completion), Error{"The video is not compatible with the camera roll."});
            return;
        }
        // The extension comes from the movie's name and not from its contents: CLIP.MP4 is stored
        // with .mp4, and a name without an extension gets .mov.
        const std::string extension =
            movie.has_extension() ? asciiLowercased(movie.extension().string()) : std::string(".mov");
        finishOnMain(std::move(completion), store(roll, extension, [&movie](const fs::path& partial) {
                         return copyFile(movie, partial);
                     }));
    });
}

void PhotoLibrary::reset() {
    const std::lock_guard lock(mutex_);
    status_.reset();
}

} // namespace platform::av
