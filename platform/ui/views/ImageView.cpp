/*
 * Draws a still image or steps through the frames of a GIF with one run-loop timer per frame.
 * Showing a frame arms the timer for the following one, and its return picks the next frame, a new
 * loop or the end. Each start, stop and finish raises a generation number that the timers carry,
 * so a timer from an earlier run finds a mismatch and does nothing. Frames are written through
 * setImage and so replace the still image.
 */
#include "platform/ui/views/ImageView.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SharedFromThis.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/views/ContentMode.h"

namespace platform::ui {

ImageView::ImageView() {
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const graphics::Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

ImageView::ImageView(std::optional<graphics::Image> image, std::optional<graphics::Image> highlightedImage)
    : image_(std::move(image)), highlightedImage_(std::move(highlightedImage)) {
    setUserInteractionEnabled(false);
    if (image_) {
        setFrame({{0, 0}, image_->size()});
    }
}

void ImageView::setImage(std::optional<graphics::Image> image) {
    noteDisplayChange();
    image_ = std::move(image);
}

const std::optional<graphics::Image>& ImageView::displayedImage() const {
    return highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
}

// GIF playback

void ImageView::playGif(graphics::AnimatedImage gif, int loopCount) {
    ++gifGeneration_;
    gif_ = std::move(gif);
    loopCount_ = loopCount;
    loopsPlayed_ = 0;
    // A GIF without frames arms no timer and leaves the shown image as it is, though the previous
    // GIF has ended.
    animating_ = !gif_.frames.empty();
    if (animating_) {
        showFrame(0);
    }
}

bool ImageView::playGifData(std::span<const std::uint8_t> bytes, int loopCount) {
    auto decoded = graphics::decodeGif(bytes);
    if (!decoded || decoded->frames.empty()) {
        return false;
    }
    playGif(std::move(decoded).value(), loopCount);
    return true;
}

void ImageView::stopGif() {
    ++gifGeneration_;
    animating_ = false;
}

double ImageView::delayOf(std::size_t index) const {
    const double delay = gif_.frames[index].delay;
    // Written to catch a delay that is not a number too.
    return delay >= minimumGifFrameDelay ? delay : defaultGifFrameDelay;
}

void ImageView::showFrame(std::size_t index) {
    noteDisplayChange();
    frameIndex_ = index;
    const std::uint64_t generation = gifGeneration_;
    // The timer goes first: a subclass hearing the frame may stop or replace the GIF.
    RunLoop::main().postAfter(delayOf(index), [weak = platform::weakFrom(*this), generation] {
        // The timer holds the view weakly, so a pending frame does not keep a dropped view alive.
        if (const auto view = weak.lock()) {
            view->frameDelayElapsed(generation);
        }
    });
    setImage(gif_.frames[index].image);
}

void ImageView::frameDelayElapsed(std::uint64_t generation) {
    if (generation != gifGeneration_) {
        return;
    }
    const std::size_t next = frameIndex_ + 1;
    if (next < gif_.frames.size()) {
        showFrame(next);
        return;
    }
    ++loopsPlayed_;
    // With loopCount_ 2, the first end of the frames makes loopsPlayed_ 1 and frame 0 follows; the
    // second makes it 2 and playback finishes with the last frame still up.
    if (loopCount_ > 0 && loopsPlayed_ >= loopCount_) {
        finishGif();
        return;
    }
    showFrame(0);
}

void ImageView::finishGif() {
    // Keeps the view alive through both reports, as an observer or the callback may drop the last
    // other reference.
    const auto self = shared_from_this();
    // The state is settled before anyone is told, so that a listener can start another GIF without
    // having it marked as stopped here.
    ++gifGeneration_;
    animating_ = false;
    NotificationCenter::defaultCenter().post(gifDidFinishNotification, self);
    if (gifDidFinish_) {
        gifDidFinish_(*this);
    }
}

// Measuring and drawing

graphics::Size ImageView::sizeThatFits(graphics::Size) const {
    const auto& shown = displayedImage();
    return shown ? shown->size() : graphics::Size{};
}

void ImageView::draw(graphics::Canvas& canvas) const {
    const auto& shown = displayedImage();
    if (!shown) {
        return;
    }
    const graphics::Rect placed = contentRect(contentMode(), shown->size(), bounds());
    if (shown->renderingMode() == graphics::RenderingMode::alwaysTemplate) {
        canvas.drawImageMask(*shown, placed, tintColor());
    } else {
        canvas.drawImage(*shown, placed);
    }
}

} // namespace platform::ui
