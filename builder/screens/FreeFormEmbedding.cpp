/*
 * Fills a placeholder's rectangle on a scrolling canvas with either a playing video or a child
 * screen. The item the placeholder names decides which: a video-call item goes to addVideo, an
 * action or a screen that already contains the host is refused with a console line, and anything
 * else is built by the application model and attached to the host. Attached screens are kept in
 * screens_, from which restoreChildren puts them back under a host that has lost its children.
 * Videos are not recorded there and take no part in that.
 */
#include "builder/screens/FreeFormEmbedding.h"

#include "builder/elements/ElementViews.h"
#include "foundation/VelkViewController.h"
#include "media/links/YouTubeDownloader.h"
#include "platform/av/MediaPlayer.h"
#include "platform/av/PlayerLayer.h"
#include "platform/av/RemoteMedia.h"
#include "platform/core/Bundle.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/PercentEncoding.h"
#include "runtime/VelkApplication.h"
#include "runtime/VelkItem.h"
#include "runtime/VelkResourceHandler.h"

#include <algorithm>

namespace harrowmere {
namespace {

constexpr std::string_view videoCallItemType = "VelkVideoCall";

// The scale comes from the host screen's variables, not from the video item's. Without one the
// video is stretched to the frame; "aspectFill" crops it to fill, and any other text fits it whole
// inside the frame.
platform::av::VideoGravity videoGravityOf(const JsonVars& hostVars) {
    const auto scale = hostVars ? platform::jsonText(*hostVars, "videoScale") : std::nullopt;
    if (!scale) {
        return platform::av::VideoGravity::resize;
    }
    return *scale == "aspectFill" ? platform::av::VideoGravity::resizeAspectFill
                                  : platform::av::VideoGravity::resizeAspect;
}

// The container and its layer keep the player for the screen's life.
void playIn(const std::shared_ptr<platform::ui::View>& container, const platform::Url& url,
            platform::av::VideoGravity gravity) {
    auto player = std::make_shared<platform::av::MediaPlayer>(url);
    auto layer = std::make_shared<platform::av::PlayerLayer>();
    // The layer lies inside the container, so it takes the bounds; the frame would apply the
    // offset twice, and a container at (20, 300) would show its video at (40, 600).
    layer->setFrame(container->bounds());
    layer->setVideoGravity(gravity);
    layer->setPlayer(player);
    container->layer().addSublayer(layer);
    player->play();
}

// A configuration's file address plays only from the bundle, "Downloaded Assets/" included.
std::optional<platform::Url> playableFileURL(const platform::Url& url) {
    // The bundle's own copy comes first. Only when there is none is the address itself tested, and
    // it passes unchanged if the main bundle holds its file.
    if (auto copy = VelkResourceHandler::bundleAssetURL(url)) {
        return copy;
    }
    const auto file = url.filePath();
    if (file && platform::Bundle::main().holdsFile(*file)) {
        return url;
    }
    platform::consoleLine("The video " + url.absoluteString() +
                          " is not a file of the application; it is not played");
    return std::nullopt;
}

// The host or a screen it lies in: embedding one of them again would go on without end.
bool isEmbeddedIn(const platform::ui::ViewController& host, std::string_view itemId) {
    // The walk starts at the host itself and climbs through its parents: with A holding B, a
    // placeholder in B that names A or B is caught. Controllers of another type or without screen
    // data are passed over, not taken as the end of the chain.
    for (auto screen = host.shared_from_this(); screen != nullptr; screen = screen->parent()) {
        const auto* velk = dynamic_cast<const VelkViewController*>(screen.get());
        if (velk != nullptr && velk->screenData() != nullptr && velk->screenData()->itemId == itemId) {
            return true;
        }
    }
    return false;
}

// The container stays on the canvas for the screen's life, playing or not.
void addVideo(const VelkItem& item, const JsonVars& hostVars, platform::ui::ScrollView& canvas,
              const platform::graphics::Rect& frame) {
    const auto gravity = videoGravityOf(hostVars);
    auto container = std::make_shared<platform::ui::View>(frame);
    canvas.addSubview(container);
    const auto& vars = item.jsonVars;
    const std::string address = vars ? platform::jsonText(*vars, "videoURL").value_or("") : "";
    // A "videoURL" takes precedence; "videoName" is read only without one and names an mp4 file of
    // the bundle.
    if (address.empty()) {
        const std::string name = vars ? platform::jsonText(*vars, "videoName").value_or("") : "";
        const auto file = platform::Bundle::main().configuredFile(name, "mp4");
        if (!file) {
            platform::consoleLine(name + " does not exist in the project");
            return;
        }
        playIn(container, platform::Url::fileUrl(*file), gravity);
        return;
    }
    // Characters such as spaces must be escaped before the text is parsed as an address: "my
    // clip.mp4" becomes "my%20clip.mp4".
    const auto encoded =
        platform::addingPercentEncoding(address, platform::AllowedCharacters::urlQueryAllowed());
    const auto url = encoded ? platform::Url::fromString(*encoded) : std::nullopt;
    if (!url) {
        return;
    }
    if (url->isFileUrl()) {
        if (const auto playable = playableFileURL(*url)) {
            playIn(container, *playable, gravity);
        }
        return;
    }
    // The link arrives through a callback, so the container and gravity are captured by value and
    // not the references passed to this function. Without a link, or with one that is not remote
    // media, the container stays empty.
    YouTubeDownloader::getDirectLink(*url, [container, gravity](std::optional<platform::Url> link) {
        if (link && platform::av::isRemoteMedia(*link)) {
            playIn(container, *link, gravity);
        }
    });
}

} // namespace

void FreeFormEmbedding::embed(VelkViewController& host, platform::ui::ScrollView& canvas,
                              const UltimateView& placeholder) {
    const auto model = VelkApplication::shared();
    const auto item = model->getScreenDataByItemId(placeholder.screenToLoad);
    if (item->itemType == videoCallItemType) {
        addVideo(*item, host.screenData()->jsonVars, canvas, placeholder.frame());
        return;
    }
    // Laying out a screen must not act on the user's behalf.
    if (std::ranges::find(VelkItem::actionPlugins(), item->itemType) != VelkItem::actionPlugins().end()) {
        platform::consoleLine("The embedded item \"" + placeholder.screenToLoad +
                              "\" is an action, which is not run; nothing is embedded");
        return;
    }
    if (isEmbeddedIn(host, placeholder.screenToLoad)) {
        platform::consoleLine("The screen \"" + placeholder.screenToLoad +
                              "\" would be embedded in itself; nothing is embedded");
        return;
    }
    // The factory makes each new screen the current one; the user still sees this one.
    const auto shownScreen = model->currentScreen;
    const auto child = model->handleTapToLoad(item, nullptr, host.navigationController());
    if (!child) {
        // The current screen is put back on this path too, so a load that yields no screen leaves
        // the host current.
        model->currentScreen = shownScreen;
        return;
    }
    child->setDontShowAds(true);
    // A child lays itself out to its rectangle and nothing of it spills over the canvas.
    child->view()->setFrame(placeholder.frame());
    child->view()->setClipsToBounds(true);
    model->currentScreen = shownScreen;
    // The order matters: the child joins the host, its view goes onto the canvas, and only then
    // does didMove tell it that the move is complete.
    host.addChild(child);
    canvas.addSubview(child->view());
    child->didMove(host.shared_from_this());
    screens_.push_back(child);
}

void FreeFormEmbedding::restoreChildren(platform::ui::ViewController& host) const {
    // A host with even one child is left alone, which keeps the screens from being added twice.
    // Only the controllers are added back; their views are not touched here.
    if (screens_.empty() || !host.children().empty()) {
        return;
    }
    for (const auto& child : screens_) {
        host.addChild(child);
    }
}

} // namespace harrowmere
