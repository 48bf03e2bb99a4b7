#include "builder/screens/VelkArchiver.h"

#include "builder/elements/ArchivedImageFiles.h"
#include "foundation/RemoteImageLoader.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/NotificationCenter.h"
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

} // namespace harrowmere
