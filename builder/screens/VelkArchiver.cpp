/*
 * Stores chosen pictures as files and reads canvases back from their archives. A picture is
 * encoded, written, dropped from the memory cache and then announced, and a failure at either of
 * the first two steps ends the sequence. A canvas is decoded against a fixed list of classes; if
 * anything in it could not be read, the stored bytes are copied aside and the result tells the
 * caller whether that worked.
 */
#include "builder/screens/VelkArchiver.h"

#include "builder/elements/ArchivedImageFiles.h"
#include "builder/screens/ArchivedCanvas.h"
#include "builder/screens/RotatingImage.h"
#include "builder/screens/RotatingTextBox.h"
#include "builder/screens/UltimateHomeScreenDrawingView.h"
#include "foundation/RemoteImageLoader.h"
#include "platform/core/AppHome.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/FileContents.h"
#include "platform/core/KeyedUnarchiver.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/graphics/ImageCodec.h"

#include <cctype>
#include <filesystem>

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
    // On failure the method returns before the cache and the notification, so nobody is told of a
    // picture that was not stored.
    if (const auto written = platform::writeFileAtomically(archivedImageFile(key), bytes); !written) {
        platform::logErrorAtLine("VelkArchiver", "archiveImage(_:forKey:)", __LINE__,
                                 " " + written.error().message());
        return;
    }
    // Comes after the write and before the notification, so that an observer that loads the
    // picture again through the loader does not get the old one from memory.
    RemoteImageLoader::shared().removeAllCachedImages();
    platform::NotificationCenter::defaultCenter().post(didArchiveImageNotification, nullptr,
                                                       {{"key", std::string(key)}});
}

namespace {

// What a canvas archive may hold: its container and the user's text boxes, pictures and
// drawings.
platform::KeyedClasses canvasClasses() {
    // The strings are the class names looked up in stored archives, so changing one makes existing
    // archives with that name unreadable. The container, archived as "View", is made as
    // ArchivedCanvas, which records the decorations it had to leave out.
    platform::KeyedClasses classes;
    classes.allow<ArchivedCanvas>("View")
        .allow<RotatingImage>("RotatingImage")
        .allow<RotatingTextBox>("RotatingTextBox")
        .allow<UltimateHomeScreenDrawingView>("UltimateHomeScreenDrawingView");
    return classes;
}

// A file name that tells the canvas, whatever its item id holds.
std::string setAsideName(std::string_view canvasName) {
    constexpr std::size_t longestName = 100;
    std::string name = "canvas";
    if (!canvasName.empty()) {
        name += '-';
        // Takes at most 100 bytes and turns path separators and other special characters into
        // underscores: "home/1" gives "canvas-home_1.archive.corrupt", and an empty name gives
        // "canvas.archive.corrupt". Two ids can share a name, as "a/b" and "a_b" do; the caller
        // tells them apart by content. The cast is needed because isalnum is undefined for
        // negative values.
        for (const char c : canvasName.substr(0, longestName)) {
            const bool plain =
                std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
            name += plain ? c : '_';
        }
    }
    return name + ".archive.corrupt";
}

// Copies the archive beside the defaults file, as an unreadable defaults file is set aside, so
// that what could not be restored is not lost with the next save. A copy already kept under
// one of its names is not made again. Whether a copy is kept.
bool keepCopyOfArchive(const platform::Data& data, std::string_view canvasName) {
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    const auto first = platform::AppHome::shared().preferences() / setAsideName(canvasName);
    auto aside = first;
    std::error_code error;
    // Tries the plain name, then "-2", "-3" and so on, until one is free or already holds the same
    // bytes. Restoring the same damaged archive again therefore adds no further file.
    for (int number = 2; std::filesystem::exists(aside, error); ++number) {
        if (platform::readFileContents(aside) == bytes) {
            platform::consoleLine("The canvas archive is kept at " + aside.string());
            return true;
        }
        // Starts again from the plain name, so the third try ends in "-3" and not in "-2-3".
        aside = first;
        aside += "-" + std::to_string(number);
    }
    if (const auto written = platform::writeFileAtomically(aside, bytes); !written) {
        platform::consoleLine("The canvas archive could not be copied to " + aside.string() + " (" +
                              written.error().message() + "); it is kept as it is");
        return false;
    }
    platform::consoleLine("The canvas archive was copied to " + aside.string());
    return true;
}

} // namespace

// Accepts any of the permitted classes as the outermost object, whereas unarchiveView insists on
// the container.
std::shared_ptr<platform::ui::View> VelkArchiver::viewFromArchive(const platform::Data& archive) {
    const auto object = platform::KeyedUnarchiver::unarchivedObject(archive, canvasClasses());
    return object ? std::dynamic_pointer_cast<platform::ui::View>(*object) : nullptr;
}

VelkArchiver::UnarchivedCanvas VelkArchiver::unarchiveView(std::string_view key,
                                                           std::string_view canvasName) {
    const auto data = platform::UserDefaults::standard().data(key);
    // A missing archive is not damage: the empty result has both flags false, and no copy is
    // attempted.
    if (!data) {
        platform::logErrorAtLine("VelkArchiver", "unarchiveView(forKey:)", __LINE__,
                                 " No data found with that key");
        return {};
    }
    const auto object = platform::KeyedUnarchiver::unarchivedObject(*data, canvasClasses());
    // Null covers two failures, an archive that cannot be decoded and one whose outermost object
    // is not the container; the message below tells them apart.
    auto canvas = object ? std::dynamic_pointer_cast<ArchivedCanvas>(*object) : nullptr;
    UnarchivedCanvas restored;
    if (canvas == nullptr) {
        platform::logErrorAtLine(
            "VelkArchiver", "unarchiveView(forKey:)", __LINE__,
            " Unable to unarchive view with data: " +
                (object ? std::string("the archive holds no canvas.") : object.error().message()));
        restored.damaged = true;
    } else {
        for (const auto& reason : canvas->leftOut()) {
            platform::logErrorAtLine("VelkArchiver", "unarchiveView(forKey:)", __LINE__,
                                     " A decoration that could not be read was left out: " + reason);
        }
        // Read before the move on the next line, which empties the pointer. With three decorations
        // and one unreadable, the view comes back holding two and is marked damaged.
        restored.damaged = !canvas->leftOut().empty();
        restored.view = std::move(canvas);
    }
    if (restored.damaged) {
        // When this is true, the stored archive is the last full record of the canvas, and saving
        // over it would lose what was left out.
        restored.onlyCopy = !keepCopyOfArchive(*data, canvasName);
    }
    return restored;
}

} // namespace harrowmere
