/*
 * Shows pictures and GIFs and turns the end of a load into a single message to the delegate. Both
 * load methods can arm awaitingReport_; success is then reported by setImage(), when the picture
 * arrives, and failure by the load's own callback. report() disarms the flag, so later frames or
 * pictures say nothing until another load arms it.
 */
#include "builder/elements/UltimateImageView.h"

#include "foundation/ImageViewLoading.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SharedFromThis.h"
#include "platform/graphics/ImageCodec.h"

namespace harrowmere {

void UltimateImageView::setImage(std::optional<platform::graphics::Image> image) {
    GIFImageView::setImage(std::move(image));
    if (gifFrameCount() > 0) {
        // A playing GIF comes through here frame by frame: the first frame sets the flag and goes
        // on to report, the later ones stop here.
        if (initialSet) {
            return;
        }
        initialSet = true;
    }
    // Setting no image reports nothing, so clearing the view leaves a running load still waiting
    // for its end.
    if (this->image()) {
        report();
    }
}

void UltimateImageView::loadReported(const platform::Url& url, bool gif) {
    awaitingReport_ = true;
    const auto self = platform::sharedFrom(*this);
    const std::weak_ptr weak(self);
    // The loader plays a URL as a GIF by its extension, whatever the builder thought.
    if (url.pathExtension() == "gif") {
        // The callback acts on failure alone, because a GIF that is shown has already reported
        // through setImage().
        velk_setGifAsync(self, url, gif ? loopCount : std::nullopt, [weak](bool shown) {
            if (const auto view = weak.lock(); view != nullptr && !shown) {
                view->report();
            }
        });
        return;
    }
    velk_setImageAsync(self, url, std::nullopt, std::nullopt, std::nullopt,
                       [weak](const RemoteImageResponse& response) {
                           if (const auto view = weak.lock(); view != nullptr && !response.result) {
                               view->report();
                           }
                       });
}

void UltimateImageView::loadFile(const std::filesystem::path& file, bool reported) {
    // The flag is joined, not overwritten: an unreported file load must not cancel a report that
    // an earlier load still owes.
    awaitingReport_ = awaitingReport_ || reported;
    platform::BackgroundQueue::global().async([weak = platform::weakFrom(*this), file] {
        auto decoded = platform::graphics::readImageFile(file);
        platform::RunLoop::main().post([weak, decoded = std::move(decoded)] {
            const auto view = weak.lock();
            if (view == nullptr) {
                return;
            }
            if (decoded) {
                view->setImage(decoded.value());
            } else {
                view->report();
            }
        });
    });
}

void UltimateImageView::report() {
    if (!awaitingReport_) {
        return;
    }
    // Cleared before the call, so that a load the listener starts from inside it stays armed.
    awaitingReport_ = false;
    if (const auto listener = delegate.lock()) {
        listener->imageDidFinishLoading();
    }
}

} // namespace harrowmere
