#include "platform/av/PhotoLibrary.h"

#include "platform/av/MediaModule.h"
#include "platform/core/Ascii.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/RunLoop.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/controllers/ImagePickerController.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <set>
#include <system_error>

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
    return PhotoAuthorizationStatus::notDetermined;
}

// Picking a name and moving the finished file to it are one step, so that two saves never
// take the same name.
std::mutex& namingMutex() {
    static std::mutex mutex;
    return mutex;
}

Result<fs::path> moveIntoCameraRoll(const fs::path& finished, const fs::path& roll,
                                    std::string_view extension) {
    const std::lock_guard lock(namingMutex());
    std::error_code error;
    // Pictures and movies share one numbering, as on a camera roll.
    std::set<std::string> taken;
    for (fs::directory_iterator entry(roll, error), end; !error && entry != end; entry.increment(error)) {
        taken.insert(entry->path().stem().string());
    }
    for (int number = 1; number < 100000; ++number) {
        std::array<char, 32> name{};
        std::snprintf(name.data(), name.size(), "IMG_%04d", number);
        if (taken.contains(name.data())) {
            continue;
        }
        fs::path target = roll / (std::string(name.data()) + std::string(extension));
        fs::rename(finished, target, error);
        if (error) {
            return Failure{error.message()};
        }
        return target;
    }
    return Failure{"The camera roll is full."};
}

// The bytes go to a hidden file of the camera roll first; only a complete file is renamed
// into the roll, and a partial one is removed.
Result<fs::path> store(const fs::path& roll, std::string_view extension,
                       const std::function<bool(const fs::path&)>& write) {
    std::error_code error;
    fs::create_directories(roll, error);
    if (error) {
        return Failure{error.message()};
    }
    static std::atomic<unsigned> partialNumber{0};
    const fs::path partial = roll / (".saving-" + std::to_string(++partialNumber) + std::string(extension));
    if (!write(partial)) {
        fs::remove(partial, error);
        return Failure{"The file couldn\u2019t be written to the camera roll."};
    }
    auto saved = moveIntoCameraRoll(partial, roll, extension);
    if (!saved) {
        fs::remove(partial, error);
    }
    return saved;
}

bool writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return static_cast<bool>(out);
}

bool copyFile(const fs::path& from, const fs::path& to) {
    std::error_code error;
    return fs::copy_file(from, to, fs::copy_options::overwrite_existing, error) && !error;
}

Failure deniedFailure() {
    return Failure{"The user has denied the application access to their media."};
}

void finishOnMain(PhotoLibrary::SaveCompletion completion, Result<fs::path> result) {
    RunLoop::main().post([completion = std::move(completion), result = std::move(result)]() mutable {
        completion(std::move(result));
    });
}

} // namespace

PhotoLibrary& PhotoLibrary::shared() {
    static PhotoLibrary library;
    return library;
}

PhotoAuthorizationStatus PhotoLibrary::authorizationStatus() const {
    const std::lock_guard lock(mutex_);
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
            answer = Settings::shared().value(permissionAnswerSetting) == "deny"
                         ? PhotoAuthorizationStatus::denied
                         : PhotoAuthorizationStatus::authorized;
            setAuthorizationStatus(answer);
        }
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
    BackgroundQueue::global().async(
        [roll = cameraRoll(), image = std::move(image), completion = std::move(completion)]() mutable {
            const auto bytes = graphics::encodePng(image);
            if (!bytes) {
                finishOnMain(std::move(completion), Failure{"The image couldn\u2019t be encoded."});
                return;
            }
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
            finishOnMain(std::move(completion), Failure{"The video is not compatible with the camera roll."});
            return;
        }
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
