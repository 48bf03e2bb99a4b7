#pragma once

#include "platform/graphics/Color.h"

namespace harrowmere {

// Colours that go with a given one, by turning its hue a fixed fraction of the colour circle.
platform::graphics::Color withHueOffset(const platform::graphics::Color& color, double offset);

platform::graphics::Color complement(const platform::graphics::Color& color);
platform::graphics::Color splitComplement0(const platform::graphics::Color& color);
platform::graphics::Color splitComplement1(const platform::graphics::Color& color);
platform::graphics::Color triadic0(const platform::graphics::Color& color);
platform::graphics::Color triadic1(const platform::graphics::Color& color);
platform::graphics::Color tetradic0(const platform::graphics::Color& color);
platform::graphics::Color tetradic1(const platform::graphics::Color& color);
platform::graphics::Color tetradic2(const platform::graphics::Color& color);
platform::graphics::Color analogous0(const platform::graphics::Color& color);
platform::graphics::Color analogous1(const platform::graphics::Color& color);

// Brightness in the hue-saturation-brightness model.
float brightness(const platform::graphics::Color& color);
platform::graphics::Color withBrightness(const platform::graphics::Color& color, float brightness);

} // namespace harrowmere
