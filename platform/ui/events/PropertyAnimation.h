#pragma once

#include "platform/graphics/Geometry.h"

#include <string>

namespace platform::ui {

// A key-path animation of a layer between two points (the platform's basic animation of
// "position"). The model value stays as it was, so the layer rests where it was when the
// animation ends; the layer keeps a record of it, and it counts as a running animation of the
// layer for its whole length.
struct PropertyAnimation {
    std::string keyPath{};
    graphics::Point fromValue{};
    graphics::Point toValue{};
    double duration = 0.25;
    double repeatCount = 0;
    // Each repetition plays forward then back.
    bool autoreverses = false;
    // The key it was added under.
    std::string key{};

    // The time from start to end: every repetition (at least one), doubled when autoreversing.
    double totalDuration() const {
        const double repetitions = repeatCount > 1 ? repeatCount : 1;
        return duration * repetitions * (autoreverses ? 2 : 1);
    }

    friend bool operator==(const PropertyAnimation&, const PropertyAnimation&) = default;
};

} // namespace platform::ui
