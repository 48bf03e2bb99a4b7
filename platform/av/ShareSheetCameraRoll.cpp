#include "platform/av/ShareSheetCameraRoll.h"

#include "platform/av/PhotoLibrary.h"
#include "platform/core/ConsoleLog.h"
#include "platform/ui/controllers/ActivityViewController.h"

namespace platform::av {

void installShareSheetCameraRoll() {
    ui::ActivityViewController::installImageSaver([](graphics::Image image, std::function<void(bool)> done) {
        auto& library = PhotoLibrary::shared();
        // Saving answers on the main thread whatever thread the question was answered on.
        library.requestAuthorization(
            [&library, image = std::move(image), done = std::move(done)](PhotoAuthorizationStatus) mutable {
                library.saveImage(std::move(image),
                                  [done = std::move(done)](Result<std::filesystem::path> saved) {
                                      if (!saved) {
                                          consoleLine("Save Image: " + saved.error().message());
                                      }
                                      done(saved.ok());
                                  });
            });
    });
}

} // namespace platform::av
