#include "media/MediaKinds.h"

#include "media/Quor_teskImageGallery.h"
#include "media/VelkDirectVRVideo.h"
#include "media/VelkYouTubePlaylist.h"
#include "platform/core/ClassRegistry.h"

namespace harrowmere {

void registerMediaKinds(platform::ClassRegistry& registry) {
    registry.registerClass<Quor_teskImageGallery>("Quor_teskImageGallery");
    registry.registerClass<VelkYouTubePlaylist>("Quor_teskYoutubePlaylist");
    registry.registerClass<VelkDirectVRVideo>("Quor_directVRVideo");
}

} // namespace harrowmere
