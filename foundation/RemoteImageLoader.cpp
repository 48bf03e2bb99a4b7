#include "foundation/RemoteImageLoader.h"

#include "foundation/LoadDeadlines.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/ProcessState.h"
#include "platform/core/RunLoop.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/application/Screen.h"
#include "platform/ui/events/Animation.h"
#include "platform/ui/views/ImageView.h"

#include <span>

namespace harrowmere {
namespace {

std::span<const std::uint8_t> bytesOf(const std::string& data) {
    return {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()};
}

} // namespace

RemoteImageLoader& RemoteImageLoader::shared() {
    return platform::ProcessState::current().member<RemoteImageLoader>([] { return new RemoteImageLoader; });
}

void RemoteImageLoader::setImage(const std::shared_ptr<platform::ui::ImageView>& view,
                                 const platform::Url& url,
                                 std::optional<platform::graphics::Image> placeholder,
                                 std::optional<platform::ui::ViewTransition> transition,
                                 RemoteImageCompletion completion) {
    const std::string key = url.absoluteString();
    const std::uint64_t load = ++loadCount_;
    latestLoad_[view.get()] = load;
    if (const auto cached = cachedImage(key)) {
        latestLoad_.erase(view.get());
        view->setImage(*cached);
        if (completion) {
            completion({std::nullopt, std::nullopt, std::nullopt, *cached});
        }
        return;
    }
    if (placeholder) {
        view->setImage(std::move(placeholder));
    }
    auto request = platform::net::HttpRequest::get(key);
    request.validateStatus = true;
    applyDeadline(request, pictureDeadlineSetting);
    auto pending = std::make_shared<const Load>(
        Load{view.get(), view, load, key, transition, std::move(completion), request});
    platform::net::HttpClient::shared().requestData(std::move(request), [this,
                                                                         pending](platform::net::HttpResult<
                                                                                  std::string>
                                                                                      result) {
        if (!result.ok()) {
            finish(*pending, {pending->request, result.response(), std::nullopt, std::move(result).error()});
            return;
        }
        const double scale = platform::ui::Screen::main().scale();
        platform::BackgroundQueue::global().async(
            [this, pending, response = result.response(), data = std::move(result.value()), scale] {
                RemoteImageResponse answer{pending->request, response, data,
                                           platform::graphics::decodeImage(bytesOf(data), scale)};
                platform::RunLoop::main().post(
                    [this, pending, answer = std::move(answer)] { finish(*pending, answer); });
            });
    });
}

void RemoteImageLoader::finish(const Load& load, const RemoteImageResponse& response) {
    if (response.result) {
        cache_.insert_or_assign(load.key, *response.result);
    }
    const auto latest = latestLoad_.find(load.identity);
    const bool current = latest != latestLoad_.end() && latest->second == load.id;
    if (current) {
        latestLoad_.erase(latest);
    }
    const auto view = load.view.lock();
    if (current && view && response.result) {
        const platform::graphics::Image image = *response.result;
        if (load.transition && load.transition->kind != platform::ui::ViewTransitionKind::None) {
            platform::ui::transition(*view, load.transition->duration, load.transition->kind, {},
                                     [view, image] { view->setImage(image); });
        } else {
            view->setImage(image);
        }
    }
    if (load.completion) {
        load.completion(response);
    }
}

std::optional<platform::graphics::Image> RemoteImageLoader::cachedImage(const std::string& key) const {
    const auto found = cache_.find(key);
    return found == cache_.end() ? std::nullopt : std::optional(found->second);
}

void RemoteImageLoader::removeAllCachedImages() {
    cache_.clear();
}

} // namespace harrowmere
