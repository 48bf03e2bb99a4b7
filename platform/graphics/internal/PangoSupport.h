#pragma once

#include "platform/graphics/Font.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <pango/pangocairo.h>
#include <string>
#include <string_view>

// The pango side of the text layer. Layouts are made in points (72 dpi) without metric
// hinting, so one layout measures the same as it draws at any canvas scale.
namespace platform::graphics::pango {

// This thread's layout context: each thread has its own, since pango objects are not shared
// safely between threads.
PangoContext* context();

struct FontDescriptionFree {
    void operator()(PangoFontDescription* description) const { pango_font_description_free(description); }
};
using FontDescription = std::unique_ptr<PangoFontDescription, FontDescriptionFree>;
FontDescription describe(const Font& font);

struct ObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
using Layout = std::unique_ptr<PangoLayout, ObjectUnref>;

// A layout of the text, with bytes that are not UTF-8 replaced so pango accepts it.
Layout makeLayout(std::string_view text, const Font& font);

constexpr double fromPangoUnits(int units) {
    return static_cast<double>(units) / PANGO_SCALE;
}
// Lengths beyond this reach no screen; pango keeps its units in an int.
inline constexpr double kLongestPangoLength = 1e6;
inline int toPangoUnits(double points) {
    const double length =
        std::isfinite(points) ? std::clamp(points, -kLongestPangoLength, kLongestPangoLength) : 0;
    return static_cast<int>(std::lround(length * PANGO_SCALE));
}

} // namespace platform::graphics::pango
