#include "foundation/ImageViewLoading.h"

#include "foundation/GIFAnimatable.h"
#include "foundation/GIFImageView.h"
#include "foundation/LoadDeadlines.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/Bundle.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/ProcessState.h"
#include "platform/core/RunLoop.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/views/ImageView.h"
#include "runtime/VelkResourceHandler.h"

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <span>
#include <string>

namespace harrowmere {
namespace {

// A process-wide cache by URL text that any queue may use.
template <class Value> class SharedCache {
public:
    std::optional<Value> find(const std::string& key) const {
        const std::lock_guard lock(mutex_);
        const auto found = entries_.find(key);
        return found == entries_.end() ? std::nullopt : std::optional(found->second);
    }
    void store(const std::string& key, Value value) {
        const std::lock_guard lock(mutex_);
        entries_.insert_or_assign(key, std::move(value));
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, Value> entries_;
};

SharedCache<std::string>& gifDataCache() {
    struct GifData : SharedCache<std::string> {};
    return platform::ProcessState::current().member<GifData>();
}

// Only configuration-host pictures found in the bundle go in here.
SharedCache<platform::graphics::Image>& bundleImageCache() {
    struct BundleImages : SharedCache<platform::graphics::Image> {};
    return platform::ProcessState::current().member<BundleImages>();
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

// Blocks the calling queue; the callers keep it off the main thread.
std::optional<std::string> readGifBytes(const platform::Url& url) {
    const platform::Url source = VelkResourceHandler::bundleAssetURL(url).value_or(url);
    if (source.isFileUrl()) {
        const auto path = source.filePath();
        return path ? readFile(*path) : std::nullopt;
    }
    auto request = platform::net::HttpRequest::get(url);
    request.validateStatus = true;
    applyDeadline(request, pictureDeadlineSetting);
    auto result = platform::net::HttpClient::shared().fetchBlocking(std::move(request));
    if (!result) {
        return std::nullopt;
    }
    return std::move(result).value();
}

// `ended`, when given, hears on the main queue whether anything could be shown.
using GifEnded = std::function<void(bool shown)>;

void playGif(const std::shared_ptr<platform::ui::ImageView>& view, std::string bytes, int loopCount,
             GifEnded ended) {
    platform::RunLoop::main().post([view, bytes = std::move(bytes), loopCount, ended = std::move(ended)] {
        const std::span data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        // Bytes that are no GIF leave the view as it was, as the animator does.
        const bool playing = view->playGifData(data, loopCount);
        if (ended) {
            ended(playing);
        }
    });
}

void setGif(const std::shared_ptr<platform::ui::ImageView>& view, const platform::Url& url, int loopCount,
            GifEnded ended = {}) {
    const std::string key = url.absoluteString();
    if (auto cached = gifDataCache().find(key)) {
        playGif(view, std::move(*cached), loopCount, std::move(ended));
        return;
    }
    if (auto bytes = readGifBytes(url)) {
        gifDataCache().store(key, *bytes);
        playGif(view, std::move(*bytes), loopCount, std::move(ended));
        return;
    }
    RemoteImageCompletion completion;
    if (ended) {
        completion = [ended](const RemoteImageResponse& response) { ended(response.result.ok()); };
    }
    platform::RunLoop::main().post([view, url, completion = std::move(completion)] {
        RemoteImageLoader::shared().setImage(view, url, std::nullopt, std::nullopt, completion);
    });
}

void refuseGif(const std::shared_ptr<platform::ui::ImageView>& view, const platform::Url& url) {
    // The view's description reads its frame, which only the main thread may touch.
    platform::RunLoop::main().post([view, url] {
        platform::consoleLine(view->description() +
                              " Error Function: 'velk_setImage(withURL:placeholderImage:gifLoopCount:"
                              "imageTransition:completion:)' Line 24.  Tried to animate '" +
                              url.absoluteString() + "' but the current imageview does not conform to " +
                              GIFAnimatable::protocolName);
    });
}

std::optional<std::string> configurationHost() {
    const auto dataURL = platform::Url::fromString(VelkResourceHandler::configurationDataURL());
    return dataURL ? dataURL->host() : std::nullopt;
}

// The bundle's picture for a configuration-host URL, decoded once per URL.
std::optional<platform::graphics::Image> bundleImage(const platform::Url& url) {
    const std::string key = url.absoluteString();
    if (auto cached = bundleImageCache().find(key)) {
        return cached;
    }
    const auto file = platform::Bundle::main().downloadedAsset(url.lastPathComponent());
    if (!file) {
        return std::nullopt;
    }
    auto image = platform::graphics::readImageFile(*file);
    if (!image) {
        return std::nullopt;
    }
    bundleImageCache().store(key, *image);
    return std::move(image).value();
}

} // namespace

void velk_setImage(const std::shared_ptr<platform::ui::ImageView>& view, const platform::Url& url,
                   std::optional<platform::graphics::Image> placeholderImage, std::optional<int> gifLoopCount,
                   std::optional<platform::ui::ViewTransition> imageTransition,
                   RemoteImageCompletion completion) {
    if (url.pathExtension() == "gif") {
        if (dynamic_cast<GIFAnimatable*>(view.get()) != nullptr) {
            setGif(view, url, gifLoopCount.value_or(0));
        } else {
            refuseGif(view, url);
        }
        return;
    }
    const auto host = configurationHost();
    if (host && url.absoluteString().find(*host) != std::string::npos) {
        if (auto image = bundleImage(url)) {
            platform::RunLoop::main().post(
                [view, image = std::move(*image), completion = std::move(completion)] {
                    if (completion) {
                        completion({std::nullopt, std::nullopt, std::nullopt, image});
                    }
                    view->setImage(image);
                });
            return;
        }
    }
    platform::RunLoop::main().post([view, url, placeholderImage = std::move(placeholderImage),
                                    imageTransition, completion = std::move(completion)]() mutable {
        RemoteImageLoader::shared().setImage(view, url, std::move(placeholderImage), imageTransition,
                                             std::move(completion));
    });
}

void velk_setImageAsync(const std::shared_ptr<platform::ui::ImageView>& view, const platform::Url& url,
                        std::optional<platform::graphics::Image> placeholderImage,
                        std::optional<int> gifLoopCount,
                        std::optional<platform::ui::ViewTransition> imageTransition,
                        RemoteImageCompletion completion) {
    platform::BackgroundQueue::global().async(
        [=] { velk_setImage(view, url, placeholderImage, gifLoopCount, imageTransition, completion); });
}

void velk_setGifAsync(const std::shared_ptr<GIFImageView>& view, const platform::Url& url,
                      std::optional<int> gifLoopCount, std::function<void(bool shown)> ended) {
    platform::BackgroundQueue::global().async([=] { setGif(view, url, gifLoopCount.value_or(0), ended); });
}

} // namespace harrowmere
