#pragma once

#include "platform/graphics/Image.h"

namespace platform::av {

// What a camera of the stand-in sees without a video file: colour bars that slide to the left
// as time passes, so that two pictures taken apart differ.
inline constexpr int kTestPatternWidth = 320;
inline constexpr int kTestPatternHeight = 240;
// Pixels the bars move each second.
inline constexpr double kTestPatternSpeed = 64;

graphics::Image captureTestPattern(double seconds);

} // namespace platform::av
