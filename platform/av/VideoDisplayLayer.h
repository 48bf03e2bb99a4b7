#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/views/Layer.h"

#include <memory>
#include <vector>

namespace platform::av {

// How a video picture is placed in a layer's bounds: stretched to them, fitted whole keeping
// its proportions, or filling them keeping its proportions (what overflows is cut off).
enum class VideoGravity { resize, resizeAspect, resizeAspectFill };

// A layer that shows the latest picture of a video source (a media player or a capture
// session) in its bounds by its gravity. It clips to its bounds, so an aspect-filled picture
// never draws outside them.
class VideoDisplayLayer : public ui::Layer {
public:
    explicit VideoDisplayLayer(VideoGravity gravity);

    VideoGravity videoGravity() const { return gravity_; }
    void setVideoGravity(VideoGravity gravity);

    // The source's newest picture.
    virtual void showPicture(const graphics::Image& picture);

private:
    VideoGravity gravity_;
};

// The layers a video source shows its pictures in, held weakly: a layer holds its source, not
// the other way round.
class VideoLayerSet {
public:
    void add(const std::shared_ptr<VideoDisplayLayer>& layer);
    void remove(const VideoDisplayLayer& layer);
    void show(const graphics::Image& picture);

private:
    std::vector<std::weak_ptr<VideoDisplayLayer>> layers_;
};

} // namespace platform::av
