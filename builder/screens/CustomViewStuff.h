#pragma once

#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/events/GestureRecognizer.h"

#include <memory>

namespace platform::ui {
class PanGestureRecognizer;
class PinchGestureRecognizer;
class RotationGestureRecognizer;
class View;
} // namespace platform::ui

namespace harrowmere {

// The turn-and-scale state of a canvas element the user moves with one finger, scales with a
// pinch and turns with two fingers, and the gesture handling both such elements share.
//
// Between gestures endScale equals lastScale and endRotation equals theta; during a pinch or a
// rotation lastScale or theta runs ahead and is committed when any of the three gestures ends,
// also when a pinch ends with a finger already lifted.
class CustomViewStuff : public platform::ui::GestureRecognizerDelegate {
public:
    // A fixed offset of the translation in points, set at creation or by decoding.
    double tx = 0;
    double ty = 0;
    // Archived and restored, read by nothing.
    double scale = 1;
    // The rotation shown (radians), the scale shown, and their values after the last gesture.
    double theta = 0;
    double lastScale = 1;
    double endScale = 1;
    // The rotation when the current rotation gesture began.
    double lastRotation = 0;
    double endRotation = 0;

    // The scale shown stays within these, so that no pinch collapses an element out of reach or
    // grows it past what the canvas archive keeps.
    static constexpr double minimumScale = 0.1;
    static constexpr double maximumScale = 20;

    // The element's transform: rotated by theta, scaled by lastScale, moved by (tx, ty) and the
    // offset, about its centre.
    void updateTransform(platform::ui::View& element, platform::graphics::Point offset) const;

    // The gesture handlers.
    void pinch(platform::ui::View& element, platform::ui::PinchGestureRecognizer& sender);
    void rotate(platform::ui::View& element, platform::ui::RotationGestureRecognizer& sender);
    void pan(platform::ui::PanGestureRecognizer& sender);

    // The element's three gestures run together.
    bool shouldRecognizeSimultaneously(platform::ui::GestureRecognizer&,
                                       platform::ui::GestureRecognizer&) override {
        return true;
    }

    // The eight numbers under their own names; a value absent or not a number keeps the
    // creation value, and so does one that is not finite or beyond what a view archive holds.
    void encodeNumbers(platform::KeyedArchiver& archiver) const;
    void decodeNumbers(const platform::KeyedUnarchiver& unarchiver);

protected:
    ~CustomViewStuff() = default;

private:
    void commit();
};

// Gives `element` (a view that is a CustomViewStuff) a rotation, a pinch and a pan recogniser,
// in this order, each calling the element's handler, with `delegate` (the element) as theirs.
void addTurnScaleAndMoveRecognizers(const std::shared_ptr<platform::ui::View>& element,
                                    const std::shared_ptr<platform::ui::GestureRecognizerDelegate>& delegate);

} // namespace harrowmere
