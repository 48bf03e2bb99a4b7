/*
 * Turns rotation, pinch and pan events into an element's transform and centre, and carries its
 * numbers to and from an archive. The recognisers' handlers look the element up again on every
 * event and forward to rotate, pinch or pan. The first two change theta or lastScale and rebuild
 * the transform through updateTransform, while pan moves the centre and leaves the transform
 * alone. A gesture that ends calls commit, which makes the shown values the base for the next one.
 */
#include "builder/screens/CustomViewStuff.h"

#include "platform/ui/events/PanGestureRecognizer.h"
#include "platform/ui/events/PinchGestureRecognizer.h"
#include "platform/ui/events/RotationGestureRecognizer.h"
#include "platform/ui/views/View.h"

#include <algorithm>
#include <cmath>

namespace harrowmere {

using platform::ui::GestureState;

namespace {

// Any gesture on an element ends text editing first, wherever it is.
void endTextEditing() {
    if (const auto responder = platform::ui::View::firstResponder()) {
        responder->resignFirstResponder();
    }
}

template <class Recognizer, class Handler>
void addRecognizer(const std::shared_ptr<platform::ui::View>& element,
                   const std::shared_ptr<platform::ui::GestureRecognizerDelegate>& delegate,
                   Handler handler) {
    auto recognizer = std::make_shared<Recognizer>(
        [weak = std::weak_ptr(element), handler](platform::ui::GestureRecognizer& sender) {
            const auto view = weak.lock();
            // A cast across to the element's other base class; it gives null both for an element
            // already gone and for a view that is not a CustomViewStuff.
            auto* numbers = dynamic_cast<CustomViewStuff*>(view.get());
            if (numbers != nullptr) {
                handler(*numbers, *view, static_cast<Recognizer&>(sender));
            }
        });
    recognizer->setDelegate(delegate);
    element->addGestureRecognizer(recognizer);
}

} // namespace

void addTurnScaleAndMoveRecognizers(
    const std::shared_ptr<platform::ui::View>& element,
    const std::shared_ptr<platform::ui::GestureRecognizerDelegate>& delegate) {
    addRecognizer<platform::ui::RotationGestureRecognizer>(
        element, delegate, [](CustomViewStuff& numbers, platform::ui::View& view, auto& sender) {
            numbers.rotate(view, sender);
        });
    addRecognizer<platform::ui::PinchGestureRecognizer>(element, delegate,
                                                        [](CustomViewStuff& numbers, platform::ui::View& view,
                                                           auto& sender) { numbers.pinch(view, sender); });
    addRecognizer<platform::ui::PanGestureRecognizer>(
        element, delegate,
        [](CustomViewStuff& numbers, platform::ui::View&, auto& sender) { numbers.pan(sender); });
}

// Builds the whole transform from the stored totals instead of multiplying onto the current one,
// so repeated Changed events do not compound.
void CustomViewStuff::updateTransform(platform::ui::View& element, platform::graphics::Point offset) const {
    element.setTransform(platform::graphics::AffineTransform::translation(tx + offset.x, ty + offset.y)
                             .scaledBy(lastScale, lastScale)
                             .rotatedBy(theta));
}

void CustomViewStuff::commit() {
    endScale = lastScale;
    endRotation = theta;
}

void CustomViewStuff::pinch(platform::ui::View& element, platform::ui::PinchGestureRecognizer& sender) {
    const GestureState state = sender.state();
    // A pinch ends when a finger lifts, so its end is committed with one finger left.
    if (sender.numberOfTouches() < 2 && state != GestureState::Ended) {
        return;
    }
    endTextEditing();
    if (state == GestureState::Began || state == GestureState::Changed) {
        const double product = endScale * sender.scale();
        // The recogniser's scale is a factor on the committed scale: endScale 2 with a factor of
        // 15 gives 30, held to 20. The finite test comes first because clamp would let a NaN
        // through.
        lastScale = std::isfinite(product) ? std::clamp(product, minimumScale, maximumScale) : endScale;
        if (state == GestureState::Changed) {
            updateTransform(element, {});
        }
    } else if (state == GestureState::Ended) {
        commit();
    }
}

void CustomViewStuff::rotate(platform::ui::View& element, platform::ui::RotationGestureRecognizer& sender) {
    endTextEditing();
    const GestureState state = sender.state();
    if (state == GestureState::Began) {
        // Fixes the base for the whole gesture: starting from 0.5, a reported rotation of 0.25
        // gives a theta of 0.75, and commit may change endRotation meanwhile without shifting it.
        lastRotation = endRotation;
    } else if (state == GestureState::Changed) {
        theta = lastRotation + sender.rotation();
        updateTransform(element, {});
    } else if (state == GestureState::Ended) {
        commit();
    }
}

void CustomViewStuff::pan(platform::ui::PanGestureRecognizer& sender) {
    endTextEditing();
    switch (sender.state()) {
    case GestureState::Changed: {
        const auto element = sender.view();
        const auto superview = element ? element->superview() : nullptr;
        // Measured in the superview because the centre is in its coordinates; in the element's
        // own, a turned element would move off in another direction than the finger.
        const auto translation = sender.translationIn(superview.get());
        element->setCenter(element->center() + translation);
        // Reset so that the next event reports only the new movement. Without it, a drag reported
        // as 5 and then 8 points would move the element 13.
        sender.setTranslation({}, superview.get());
        break;
    }
    case GestureState::Ended:
        commit();
        break;
    default:
        break;
    }
}

namespace {

// Paired by position with the arrays in encodeNumbers and decodeNumbers, so the three must keep
// the same order and length.
constexpr const char* numberKeys[] = {"tx",        "ty",       "scale",        "theta",
                                      "lastScale", "endScale", "lastRotation", "endRotation"};

} // namespace

void CustomViewStuff::encodeNumbers(platform::KeyedArchiver& archiver) const {
    const double values[] = {tx, ty, scale, theta, lastScale, endScale, lastRotation, endRotation};
    constexpr double largest = platform::ui::View::kMaxArchivedCoordinate;
    for (std::size_t index = 0; index < std::size(numberKeys); ++index) {
        // Within what decoding keeps, so that the number comes back.
        archiver.encodeDouble(numberKeys[index], std::clamp(values[index], -largest, largest));
    }
}

void CustomViewStuff::decodeNumbers(const platform::KeyedUnarchiver& unarchiver) {
    double* fields[] = {&tx, &ty, &scale, &theta, &lastScale, &endScale, &lastRotation, &endRotation};
    for (std::size_t index = 0; index < std::size(numberKeys); ++index) {
        const auto value = unarchiver.decodeDouble(numberKeys[index]);
        if (value && std::isfinite(*value) &&
            std::abs(*value) <= platform::ui::View::kMaxArchivedCoordinate) {
            *fields[index] = *value;
        }
    }
    // A number can pass the range test above and still be no usable scale: a stored 0 would
    // collapse the element at its next transform update, and becomes 0.1 here.
    lastScale = std::clamp(lastScale, minimumScale, maximumScale);
    endScale = std::clamp(endScale, minimumScale, maximumScale);
}

} // namespace harrowmere
