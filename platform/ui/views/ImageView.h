#pragma once

#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/ui/views/DisplayChanges.h"
#include "platform/ui/views/View.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace platform::ui {

// Shows an image placed by the view's content mode, or plays an animated GIF on the run loop's
// clock. Like the platform's, it takes no touches unless told to.
class ImageView : public View {
public:
    // Posted on the default notification centre, with the view as object, when a GIF's loops
    // have all played.
    static constexpr const char* gifDidFinishNotification = "gifDidFinish";
    // GIF frames that ask for less time than this (most often 0) stay up for
    // defaultGifFrameDelay, as browsers show them; a GIF of such frames would otherwise spin
    // without letting time pass.
    static constexpr double minimumGifFrameDelay = 0.02;
    static constexpr double defaultGifFrameDelay = 0.1;

    ImageView();
    explicit ImageView(const graphics::Rect& frame);
    explicit ImageView(std::optional<graphics::Image> image,
                       std::optional<graphics::Image> highlightedImage = std::nullopt);

    const std::optional<graphics::Image>& image() const { return image_; }
    // Every write goes through here, each GIF frame included, so that a subclass hears them.
    virtual void setImage(std::optional<graphics::Image> image);
    const std::optional<graphics::Image>& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(std::optional<graphics::Image> image) {
        highlightedImage_ = std::move(image);
        noteDisplayChange();
    }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) {
        highlighted_ = highlighted;
        noteDisplayChange();
    }
    // The highlighted image while highlighted (when there is one), else the image.
    const std::optional<graphics::Image>& displayedImage() const;

    // Plays the GIF from its first frame, loopCount times; 0 or less plays it until stopped.
    // The last frame stays up when the loops end.
    void playGif(graphics::AnimatedImage gif, int loopCount);
    // Decodes GIF bytes and plays them; false, with the view unchanged, when the bytes are not a
    // GIF that can be read.
    [[nodiscard]] bool playGifData(std::span<const std::uint8_t> bytes, int loopCount);
    // Freezes the current frame; no end-of-loops report follows.
    void stopGif();
    bool isAnimatingGif() const { return animating_; }
    // Frames of the GIF last given, 0 for a still image.
    std::size_t gifFrameCount() const { return gif_.frames.size(); }
    int gifLoopCount() const { return loopCount_; }
    std::size_t currentGifFrame() const { return frameIndex_; }
    // Runs, after the notification, when the loops end.
    void setGifDidFinish(std::function<void(ImageView&)> callback) { gifDidFinish_ = std::move(callback); }

    graphics::Size sizeThatFits(graphics::Size size) const override;
    void draw(graphics::Canvas& canvas) const override;

private:
    void showFrame(std::size_t index);
    void frameDelayElapsed(std::uint64_t generation);
    double delayOf(std::size_t index) const;
    void finishGif();

    std::optional<graphics::Image> image_;
    std::optional<graphics::Image> highlightedImage_;
    bool highlighted_ = false;

    graphics::AnimatedImage gif_;
    int loopCount_ = 0;
    int loopsPlayed_ = 0;
    std::size_t frameIndex_ = 0;
    bool animating_ = false;
    // A new GIF or a stop starts a new generation; frame timers of older ones do nothing.
    std::uint64_t gifGeneration_ = 0;
    std::function<void(ImageView&)> gifDidFinish_;
};

} // namespace platform::ui
