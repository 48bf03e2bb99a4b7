#pragma once

#include "platform/core/Result.h"
#include "platform/core/Url.h"
#include "platform/graphics/Image.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/ui/events/RecordedTransition.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform::ui {
class ImageView;
}

namespace harrowmere {

// What a remote image load ended with. A load answered from memory has no request, no URL
// response and no data.
struct RemoteImageResponse {
    std::optional<platform::net::HttpRequest> request;
    std::optional<platform::net::HttpResponse> response;
    std::optional<std::string> data;
    // The image, or why there is none.
    platform::Result<platform::graphics::Image> result;
};

using RemoteImageCompletion = std::function<void(const RemoteImageResponse&)>;

// Sets image views' images from URLs: the placeholder at once, then the downloaded image with
// the transition. Downloads go through the shared HTTP client and decode on the background
// queue; decoded images stay in one in-memory cache keyed by the URL's text, and an image
// already there is set without a transition. The latest load of a view wins. Main thread only.
class RemoteImageLoader {
public:
    static RemoteImageLoader& shared();

    void setImage(const std::shared_ptr<platform::ui::ImageView>& view, const platform::Url& url,
                  std::optional<platform::graphics::Image> placeholder,
                  std::optional<platform::ui::ViewTransition> transition, RemoteImageCompletion completion);

    std::optional<platform::graphics::Image> cachedImage(const std::string& key) const;
    void removeAllCachedImages();

private:
    struct Load {
        // Compared only, never followed: it finds the load's entry even after the view is gone.
        const platform::ui::ImageView* identity;
        std::weak_ptr<platform::ui::ImageView> view;
        std::uint64_t id;
        std::string key;
        std::optional<platform::ui::ViewTransition> transition;
        RemoteImageCompletion completion;
        platform::net::HttpRequest request;
    };

    void finish(const Load& load, const RemoteImageResponse& response);

    std::map<std::string, platform::graphics::Image> cache_;
    // The newest load of each view; an older one that ends later leaves the view alone.
    std::map<const platform::ui::ImageView*, std::uint64_t> latestLoad_;
    std::uint64_t loadCount_ = 0;
};

} // namespace harrowmere
