#include "builder/screens/VelkArchiver.h"

#include "builder/elements/ArchivedImageFiles.h"
#include "builder/screens/RotatingImage.h"
#include "builder/screens/RotatingTextBox.h"
#include "builder/screens/UltimateHomeScreenDrawingView.h"
#include "foundation/RemoteImageLoader.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/KeyedUnarchiver.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/graphics/ImageCodec.h"

namespace harrowmere {

std::optional<platform::Url> VelkArchiver::archivedImageURL(std::string_view key) {
    return harrowmere::archivedImageURL(key);
}

void VelkArchiver::archiveImage(const platform::graphics::Image& image, std::string_view key) {
    const auto png = platform::graphics::encodePng(image);
    if (!png) {
        platform::logErrorAtLine("VelkArchiver", "archiveImage(_:forKey:)", __LINE__,
                                 " Error getting Data from image with key: " + std::string(key));
        return;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(png->data()), png->size());
    if (const auto failure = platform::writeFileAtomically(archivedImageFile(key), bytes)) {
        platform::logErrorAtLine("VelkArchiver", "archiveImage(_:forKey:)", __LINE__, " " + failure->message);
        return;
    }
    RemoteImageLoader::shared().removeAllCachedImages();
    platform::NotificationCenter::defaultCenter().post(didArchiveImageNotification, nullptr,
                                                       {{"key", std::string(key)}});
}

namespace {

// What a canvas archive may hold: its container and the user's text boxes, pictures and
// drawings.
platform::KeyedClasses canvasClasses() {
    platform::KeyedClasses classes;
    classes.allow<platform::ui::View>("View")
        .allow<RotatingImage>("RotatingImage")
        .allow<RotatingTextBox>("RotatingTextBox")
        .allow<UltimateHomeScreenDrawingView>("UltimateHomeScreenDrawingView");
    return classes;
}

} // namespace

std::shared_ptr<platform::ui::View> VelkArchiver::viewFromArchive(const platform::Data& archive) {
    const auto object = platform::KeyedUnarchiver::unarchivedObject(archive, canvasClasses());
    return object ? std::dynamic_pointer_cast<platform::ui::View>(*object) : nullptr;
}

std::shared_ptr<platform::ui::View> VelkArchiver::unarchiveView(std::string_view key) {
    const auto data = platform::UserDefaults::standard().data(key);
    if (!data) {
        platform::logErrorAtLine("VelkArchiver", "unarchiveView(forKey:)", __LINE__,
                                 " No data found with that key");
        return nullptr;
    }
    auto view = viewFromArchive(*data);
    if (view == nullptr) {
        platform::logErrorAtLine("VelkArchiver", "unarchiveView(forKey:)", __LINE__,
                                 " Unable to unarchive view with data");
    }
    return view;
}

} // namespace harrowmere
