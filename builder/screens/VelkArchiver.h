#pragma once

#include "platform/core/PropertyList.h"
#include "platform/core/Url.h"
#include "platform/graphics/Image.h"
#include "platform/ui/views/View.h"

#include <memory>
#include <optional>
#include <string_view>

namespace harrowmere {

// The pictures users choose for the image variables of free-form screens: PNG files in the
// app group's container, one per key; and the archived canvases of free-form screens. Main
// thread only.
class VelkArchiver {
public:
    // Posted after each stored picture, with the key under "key" in its user info.
    static constexpr const char* didArchiveImageNotification = "VelkArchiverDidArchiveImage";

    static std::optional<platform::Url> archivedImageURL(std::string_view key);
    // Replaces the key's file as a whole, empties the image loader's memory cache and posts
    // the notification; a picture that cannot be stored is reported on the console and
    // changes nothing.
    static void archiveImage(const platform::graphics::Image& image, std::string_view key);

    // The view keyed-archived as data under `key` in the standard user defaults. Only the
    // classes a canvas holds are made; nothing, after a console line, when the key holds no
    // data or the data is no archive of a view (damaged, hostile, of another version).
    static std::shared_ptr<platform::ui::View> unarchiveView(std::string_view key);
    // The same for an archive's bytes; nothing, without a console line, when they are no
    // archive of a view.
    static std::shared_ptr<platform::ui::View> viewFromArchive(const platform::Data& archive);
};

} // namespace harrowmere
