#include "media/MediaKinds.h"

#include "media/Quor_teskImageGallery.h"
#include "platform/core/ClassRegistry.h"

namespace harrowmere {

void registerMediaKinds(platform::ClassRegistry& registry) {
    registry.registerClass<Quor_teskImageGallery>("Quor_teskImageGallery");
}

} // namespace harrowmere
