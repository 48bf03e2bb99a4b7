/*
 * Keeps a drawing as one flat picture and redraws it whenever commands arrive. Each run paints a
 * fresh canvas with the background, the old picture and then the new commands, and its image
 * replaces both the buffer and the layer's contents. Commands reach the canvas through a pointer
 * that is set only for that run.
 */
#include "builder/screens/UltimateHomeScreenDrawingView.h"

#include "builder/screens/ArchivedPicture.h"
#include "platform/core/FatalError.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"
#include "platform/core/SharedFromThis.h"
#include "platform/graphics/ImageCodec.h"

namespace harrowmere {

UltimateHomeScreenDrawingView::UltimateHomeScreenDrawingView() {
    setUp();
}

void UltimateHomeScreenDrawingView::setUp() {
    setBackgroundColor(platform::graphics::colors::clear);
    setUserInteractionEnabled(false);
}

platform::graphics::Canvas& UltimateHomeScreenDrawingView::ctx() {
    if (context_ == nullptr) {
        platform::fatalError("A drawing's context was asked for outside its commands.");
    }
    return *context_;
}

void UltimateHomeScreenDrawingView::reset() {
    show(std::nullopt);
}

// Buffer and layer change together here, so what is archived matches what is seen; an empty value
// clears both.
void UltimateHomeScreenDrawingView::show(std::optional<platform::graphics::Image> picture) {
    buffer_ = std::move(picture);
    layer().setContents(buffer_);
}

void UltimateHomeScreenDrawingView::execute(
    const std::vector<std::shared_ptr<const VelkDrawCommand>>& commands) {
    auto canvas = platform::graphics::Canvas::create(bounds().size, 1, false);
    if (!canvas) {
        return;
    }
    const platform::graphics::Rect area{{0, 0}, bounds().size};
    canvas->fillRect(area, backgroundColor().value_or(platform::graphics::colors::white));
    if (buffer_) {
        canvas->drawImage(*buffer_, area);
    }
    // Points at a local canvas, so it must be cleared before the canvas gives up its image and
    // goes out of scope.
    context_ = &*canvas;
    for (const auto& command : commands) {
        command->execute(*this);
    }
    context_ = nullptr;
    show(std::move(*canvas).takeImage());
}

void UltimateHomeScreenDrawingView::encode(platform::KeyedArchiver& archiver) const {
    View::encode(archiver);
    if (buffer_) {
        if (auto png = platform::graphics::encodePng(*buffer_)) {
            archiver.encodeData("buffer", std::move(*png));
        }
    }
}

void UltimateHomeScreenDrawingView::decode(platform::KeyedUnarchiver& unarchiver) {
    View::decode(unarchiver);
    // A sheet archived in the middle of drawing comes back taking no touches, since this runs
    // after the base decode.
    setUp();
    buffer_.reset();
    auto png = unarchiver.decodeData("buffer");
    if (!png) {
        return;
    }
    // The weak pointer lets a picture that arrives after the view has gone be dropped.
    decodeArchivedPicture(std::move(*png),
                          [weak = platform::weakFrom(*this)](platform::graphics::Image picture) {
                              if (const auto view = weak.lock()) {
                                  view->show(std::move(picture));
                              }
                          });
}

} // namespace harrowmere
