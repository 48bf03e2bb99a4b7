/*
 * Reads a video's address and name from the action's settings, has the address resolved to a
 * direct link, and presents the video once that link arrives. With no link or no rootNav nothing
 * is shown.
 */
#include "media/VelkDirectVRVideo.h"

#include "foundation/ItemSettings.h"
#include "foundation/VelkNavigationController.h"
#include "media/VideoPresentation.h"
#include "media/links/YouTubeDownloader.h"
#include "platform/core/SharedFromThis.h"

namespace harrowmere {

std::string VelkDirectVRVideo::is360Video() const {
    return itemHasKey(*this, "is360") ? "true" : "false";
}

void VelkDirectVRVideo::perform() {
    const auto address = itemText(*this, "youTubeURL");
    const auto name = itemText(*this, "videoName");
    // A missing setting leaves the member's former text, but vid is built from this run's settings
    // alone.
    if (address) {
        youtubeURL = *address;
    }
    if (name) {
        youtubeVideoName = *name;
    }
    vid.emplace(address, name, is360Video());
    play();
}

// Needs vid to be filled, which perform() does just before the call.
void VelkDirectVRVideo::play() {
    // Each run resolves its own record. The pending answer keeps the action alive until it arrives.
    YouTubeDownloader::getDirectLink(vid->url,
                                     [self = platform::sharedFrom(*this)](std::optional<platform::Url> link) {
                                         if (!link) {
                                             return;
                                         }
                                         self->vid->sourceURL = std::move(link);
                                         if (self->rootNav) {
                                             presentVideo(*self->rootNav, *self->vid);
                                         }
                                     });
}

} // namespace harrowmere
