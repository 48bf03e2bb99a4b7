#pragma once

#include "platform/ui/events/GestureRecognizer.h"

#include <cstdint>

namespace platform::ui {

// The platform's bit set of directions.
using SwipeDirections = std::uint32_t;
namespace swipeDirection {
inline constexpr SwipeDirections Right = 1u << 0;
inline constexpr SwipeDirections Left = 1u << 1;
inline constexpr SwipeDirections Up = 1u << 2;
inline constexpr SwipeDirections Down = 1u << 3;
} // namespace swipeDirection

// Recognized as soon as the finger has travelled minimumDistance in one of the allowed
// directions while staying close to that axis; fails when it lifts before.
class SwipeGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double minimumDistance = 50;
    // Sideways drift allowed per point of travel along the axis.
    static constexpr double maximumDriftRatio = 0.5;

    using GestureRecognizer::GestureRecognizer;

    SwipeDirections direction() const { return direction_; }
    void setDirection(SwipeDirections direction) { direction_ = direction; }

protected:
    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void touchesCancelled(const TouchSet& touches) override;

private:
    bool travelledFarEnough() const;

    SwipeDirections direction_ = swipeDirection::Right;
    graphics::Point start_;
};

} // namespace platform::ui
