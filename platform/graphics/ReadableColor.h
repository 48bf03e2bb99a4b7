#pragma once

#include "platform/graphics/Color.h"

namespace platform::graphics {

// How far two colours stand apart to the eye, from 1 (the same lightness) to 21 (black on
// white): the ratio of their relative luminances, each lightened by 0.05. Alpha is not weighed.
double contrastRatio(const Color& first, const Color& second);

// The plain colour for text or a glyph over `background`: white on a dark one, black on a
// light one, whichever stands out more.
Color plainColorOn(const Color& background);

// The colour to draw text or a glyph in over `background`: `preferred` when it stands out
// from it enough to be read (a ratio of at least 3, as large text and controls need), else
// the plain colour. A configured colour that would vanish into its background so still reads.
Color readableOn(const Color& background, const Color& preferred);

} // namespace platform::graphics
