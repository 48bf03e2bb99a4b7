#pragma once

#include "platform/graphics/ContentMode.h"

namespace platform::ui {

// Views place their content the way graphics places an image in a rectangle.
using graphics::ContentMode;
using graphics::contentRect;

} // namespace platform::ui
