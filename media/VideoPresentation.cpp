#include "media/VideoPresentation.h"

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
    presenter.present(controller, true, [player] { player->play(); });
}

} // namespace harrowmere
