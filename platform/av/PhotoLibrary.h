#pragma once

#include "platform/core/Result.h"
#include "platform/core/Settings.h"
#include "platform/graphics/Image.h"

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>

namespace platform::av {

enum class PhotoAuthorizationStatus { notDetermined, restricted, denied, authorized };

// The device's photo library. Its camera roll is the image picker's folder, so what is saved
// can be picked again. The app's access and the user's answer to the permission question start
// from settings, and a test may change them:
//   "photos.authorization"      "not-determined" (default), "restricted", "denied" or "authorized"
//   "photos.permission-answer"  "allow" (default) or "deny"
// Callable from any thread.
class PhotoLibrary {
public:
    static constexpr Setting authorizationSetting{"photos.authorization", "not-determined"};
    static constexpr Setting permissionAnswerSetting{"photos.permission-answer", "allow"};

    using SaveCompletion = std::function<void(Result<std::filesystem::path>)>;

    static PhotoLibrary& shared();

    PhotoAuthorizationStatus authorizationStatus() const;
    void setAuthorizationStatus(PhotoAuthorizationStatus status);
    // Asks the user when the access is not determined yet. The handler runs once, on a
    // background thread as the platform's does, with the access from then on.
    void requestAuthorization(std::function<void(PhotoAuthorizationStatus)> handler);

    std::filesystem::path cameraRoll() const;

    // Whether the camera roll takes the movie: a QuickTime or MP4 file that the media module
    // opens and that holds a video stream it can decode.
    bool isVideoCompatibleWithSavedPhotosAlbum(const std::filesystem::path& file) const;

    // A new file of the camera roll, "IMG_<n>.png" or "IMG_<n>.<the movie's extension>". The
    // file appears under its name whole or not at all. The completion runs once on the main
    // queue with the new file, or the failure (no access, a movie the album does not take, a
    // full disk).
    void saveImage(graphics::Image image, SaveCompletion completion);
    void saveVideo(std::filesystem::path movie, SaveCompletion completion);

    // Back to the settings' values (tests).
    void reset();

private:
    PhotoLibrary() = default;

    mutable std::mutex mutex_;
    std::optional<PhotoAuthorizationStatus> status_;
};

} // namespace platform::av
