#include "media/VideoPresentation.h"

#include "foundation/VelkAlertView.h"
#include "media/VelkVRViewController.h"
#include "media/links/MediaAddress.h"
#include "platform/av/PlayerViewController.h"
#include "platform/core/ConsoleLog.h"

namespace harrowmere {

void presentVideo(platform::ui::ViewController& presenter, const Video& video) {
    if (!video.sourceURL) {
        return;
    }
    if (!isPlayableMediaAddress(*video.sourceURL)) {
        platform::consoleLine("Video " + video.name + ": " + video.sourceURL->absoluteString() +
                              " is no web address and no file of the application; it is not played");
        return;
    }
    if (video.is360Video) {
        presenter.present(VelkVRViewController::initWithVideoUrl(*video.sourceURL), true);
        return;
    }
    auto player = std::make_shared<platform::av::MediaPlayer>(*video.sourceURL);
    auto controller = std::make_shared<platform::av::PlayerViewController>();
    controller->setPlayer(player);
    // A movie that does not play would leave a black player without a word.
    player->setFailedHandler([weakController = std::weak_ptr(controller)] {
        VelkAlertView::make("Error", "The video could not be played.",
                            VelkAlertView::Actions{{[weakController] {
                                                        if (const auto shown = weakController.lock()) {
                                                            shown->dismiss(true);
                                                        }
                                                    },
                                                    "OK"}})
            ->show();
    });
    presenter.present(controller, true, [player] { player->play(); });
}

} // namespace harrowmere
