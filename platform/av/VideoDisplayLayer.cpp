#include "platform/av/VideoDisplayLayer.h"

#include <algorithm>

namespace platform::av {
namespace {

graphics::ContentMode contentsModeFor(VideoGravity gravity) {
    switch (gravity) {
    case VideoGravity::resizeAspect:
        return graphics::ContentMode::scaleAspectFit;
    case VideoGravity::resizeAspectFill:
        return graphics::ContentMode::scaleAspectFill;
    case VideoGravity::resize:
        break;
    }
    return graphics::ContentMode::scaleToFill;
}

} // namespace

VideoDisplayLayer::VideoDisplayLayer(VideoGravity gravity) : gravity_(gravity) {
    setContentsMode(contentsModeFor(gravity));
    setMasksToBounds(true);
}

void VideoDisplayLayer::setVideoGravity(VideoGravity gravity) {
    gravity_ = gravity;
    setContentsMode(contentsModeFor(gravity));
}

void VideoDisplayLayer::showPicture(const graphics::Image& picture) {
    setContents(picture);
}

void VideoLayerSet::add(const std::shared_ptr<VideoDisplayLayer>& layer) {
    layers_.push_back(layer);
}

void VideoLayerSet::remove(const VideoDisplayLayer& layer) {
    std::erase_if(layers_,
                  [&layer](const auto& held) { return held.expired() || held.lock().get() == &layer; });
}

void VideoLayerSet::show(const graphics::Image& picture) {
    std::erase_if(layers_, [](const auto& layer) { return layer.expired(); });
    for (const auto& weakLayer : std::vector(layers_)) {
        if (const auto layer = weakLayer.lock()) {
            layer->showPicture(picture);
        }
    }
}

} // namespace platform::av
