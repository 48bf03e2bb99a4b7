/*
 * Fills two lookup tables at once: the class registry passed in by the caller, and the shared
 * layout registry. The strings are lookup keys, so changing one cuts off the configurations that
 * still use the old spelling.
 */
#include "media/MediaKinds.h"

#include "media/ImageGalleryViewController.h"
#include "media/RecordingBrowserViewController.h"
#include "media/SnapchatView.h"
#include "media/VelkDirectVRVideo.h"
#include "media/VelkSnapchatSillyPhotos.h"
#include "media/VelkVideoCall.h"
#include "media/VelkYouTubePlaylist.h"
#include "platform/core/ClassRegistry.h"
#include "platform/ui/controllers/LayoutRegistry.h"

namespace harrowmere {

void registerMediaKinds(platform::ClassRegistry& registry) {
    registry.registerClass<ImageGalleryViewController>("Quor_teskImageGallery");
    registry.registerClass<VelkYouTubePlaylist>("Quor_teskYoutubePlaylist");
    registry.registerClass<VelkDirectVRVideo>("Quor_directVRVideo");
    registry.registerClass<RecordingBrowserViewController>("Quor_teskWebViewRecorder");
    registry.registerClass<VelkVideoCall>("VelkVideoCall");
    registry.registerClass<VelkSnapchatSillyPhotos>("Quor_snapchatPhotoBooth");

    // These go to the shared registry whatever `registry` was passed. They must be in place before
    // a RecordingBrowserViewController is created, as its constructor loads its layout by name and
    // ends the program on failure.
    auto& layouts = platform::ui::LayoutRegistry::shared();
    VelkScreenCaptureContentView::registerLayout(layouts);
    VelkVideoCallView::registerLayout(layouts);
    SnapchatView::registerLayout(layouts);
}

} // namespace harrowmere
