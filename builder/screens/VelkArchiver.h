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

    // A canvas read back from its archive.
    struct UnarchivedCanvas {
        // The container with every decoration that read back; nothing when there is no archive
        // or it could not be read at all.
        std::shared_ptr<platform::ui::View> view;
        // Part of the archive could not be read.
        bool damaged = false;
        // ... and no copy of it could be set aside, so the stored archive is the only one.
        bool onlyCopy = false;
    };

    // The canvas keyed-archived under `key` in the standard user defaults. Only the classes a
    // canvas holds are made. No data under the key: nothing, after a console line. A
    // decoration that cannot be read is left out and one that can comes back, with a console
    // line naming why for each; an archive that cannot be read at all gives nothing. Either
    // way the archive as stored is first copied beside the defaults file, under a name that
    // tells the canvas (`canvasName`), with a console line naming the copy.
    static UnarchivedCanvas unarchiveView(std::string_view key, std::string_view canvasName);
    // The view of an archive's bytes, its readable decorations only; nothing, without a
    // console line, when they are no archive of a view.
    static std::shared_ptr<platform::ui::View> viewFromArchive(const platform::Data& archive);
};

} // namespace harrowmere
