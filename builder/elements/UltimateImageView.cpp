#include "builder/elements/UltimateImageView.h"

#include "foundation/ImageViewLoading.h"

namespace harrowmere {

void UltimateImageView::setImage(std::optional<platform::graphics::Image> image) {
    GIFImageView::setImage(std::move(image));
    if (gifFrameCount() > 0) {
        if (initialSet) {
            return;
        }
        initialSet = true;
    }
    if (this->image()) {
        report();
    }
}

void UltimateImageView::loadReported(const platform::Url& url, bool gif) {
    awaitingReport_ = true;
    const auto self = std::static_pointer_cast<UltimateImageView>(shared_from_this());
    velk_setImageAsync(self, url, std::nullopt, gif ? loopCount : std::nullopt, std::nullopt,
                       [weak = std::weak_ptr(self)](const RemoteImageResponse& response) {
                           const auto view = weak.lock();
                           if (view != nullptr && response.error() != nullptr) {
                               view->report();
                           }
                       });
}

void UltimateImageView::report() {
    if (!awaitingReport_) {
        return;
    }
    awaitingReport_ = false;
    if (const auto listener = delegate.lock()) {
        listener->imageDidFinishLoading();
    }
}

} // namespace harrowmere
