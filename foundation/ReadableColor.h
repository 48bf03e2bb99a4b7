#pragma once

#include "platform/graphics/Color.h"

namespace harrowmere {

// How far two colours stand apart to the eye, from 1 (the same lightness) to 21 (black on
// white): the ratio of their relative luminances, each lightened by 0.05. Alpha is not weighed.
double contrastRatio(const platform::graphics::Color& first, const platform::graphics::Color& second);

// The colour to draw text or a glyph in over `background`: `preferred` when it stands out
// from it enough to be read (a ratio of at least 3, as large text and controls need), else
// white or black, whichever stands out more. A configured colour that would vanish into its
// background so still reads.
platform::graphics::Color readableOn(const platform::graphics::Color& background,
                                     const platform::graphics::Color& preferred);

} // namespace harrowmere
