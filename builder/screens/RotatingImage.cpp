/*
 * Builds a picture view that answers gestures, and carries it into and out of a keyed archive.
 * make and decode both run setUp, so new and restored pictures get the same recognisers. The
 * object must already be held by a shared_ptr then, because setUp hands out a shared reference to
 * it.
 */
#include "builder/screens/RotatingImage.h"

#include "builder/screens/ArchivedPicture.h"
#include "platform/core/SharedFromThis.h"
#include "platform/graphics/ImageCodec.h"

namespace harrowmere {

std::shared_ptr<RotatingImage> RotatingImage::make(const platform::graphics::Rect& frame) {
    auto image = std::make_shared<RotatingImage>();
    image->setFrame(frame);
    image->setTransform(platform::graphics::AffineTransform::identity());
    image->setUp();
    return image;
}

void RotatingImage::setUp() {
    setBackgroundColor(platform::graphics::colors::clear);
    setUserInteractionEnabled(true);
    // The loop runs over a copy, since each removal changes the view's own list.
    for (const auto& recognizer : std::vector(gestureRecognizers())) {
        removeGestureRecognizer(*recognizer);
    }
    const auto self = platform::sharedFrom(*this);
    addTurnScaleAndMoveRecognizers(self,
                                   std::static_pointer_cast<platform::ui::GestureRecognizerDelegate>(self));
}

void RotatingImage::encode(platform::KeyedArchiver& archiver) const {
    ImageView::encode(archiver);
    if (image()) {
        // A picture that cannot be encoded is stored as empty data, which decode treats as no
        // picture.
        archiver.encodeData("image", platform::graphics::encodePng(*image()).value_or(platform::Data{}));
    }
    encodeNumbers(archiver);
}

void RotatingImage::decode(platform::KeyedUnarchiver& unarchiver) {
    ImageView::decode(unarchiver);
    setUp();
    if (auto png = unarchiver.decodeData("image"); png && !png->empty()) {
        // The view may be gone before the picture is ready, so the callback holds it weakly; the
        // numbers below are restored without waiting.
        decodeArchivedPicture(std::move(*png),
                              [weak = platform::weakFrom(*this)](platform::graphics::Image picture) {
                                  if (const auto element = weak.lock()) {
                                      element->setImage(std::move(picture));
                                  }
                              });
    }
    decodeNumbers(unarchiver);
}

} // namespace harrowmere
