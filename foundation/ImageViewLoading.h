#pragma once

#include "foundation/RemoteImageLoader.h"
#include "platform/core/Url.h"
#include "platform/graphics/Image.h"
#include "platform/ui/events/RecordedTransition.h"

#include <memory>
#include <optional>

namespace platform::ui {
class ImageView;
}

namespace harrowmere {

class GIFImageView;

// Every configured picture reaches its view through here. A ".gif" URL plays on a view that
// adopts GIFAnimatable (bytes read once per URL); a configuration-host picture comes from the
// bundle's "Downloaded Assets/" copy when there is one; anything else goes to the remote image
// loader. Callable on any queue: the view is only touched on the main queue, but the GIF read
// blocks the caller, which is why callers use the async variant.
void velk_setImage(const std::shared_ptr<platform::ui::ImageView>& view, const platform::Url& url,
                   std::optional<platform::graphics::Image> placeholderImage = std::nullopt,
                   std::optional<int> gifLoopCount = std::nullopt,
                   std::optional<platform::ui::ViewTransition> imageTransition = std::nullopt,
                   RemoteImageCompletion completion = {});

// The same, run on the background queue; returns at once.
void velk_setImageAsync(const std::shared_ptr<platform::ui::ImageView>& view, const platform::Url& url,
                        std::optional<platform::graphics::Image> placeholderImage = std::nullopt,
                        std::optional<int> gifLoopCount = std::nullopt,
                        std::optional<platform::ui::ViewTransition> imageTransition = std::nullopt,
                        RemoteImageCompletion completion = {});

// A GIF URL played as velk_setImage plays it, from the background queue; `ended` hears on the
// main queue whether anything could be shown (a download that is a still picture counts), so
// that callers waiting for their pictures hear of failures too.
void velk_setGifAsync(const std::shared_ptr<GIFImageView>& view, const platform::Url& url,
                      std::optional<int> gifLoopCount, std::function<void(bool shown)> ended);

} // namespace harrowmere
