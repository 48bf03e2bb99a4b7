#pragma once

#include <cairo.h>
#include <cstddef>
#include <filesystem>
#include <memory>

namespace harrowmere::contactsheet {

struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SheetPicture = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

SheetPicture readSheet(const std::filesystem::path& file);

// How far the pixels of the thumbnail at `index` stray from their mean grey: 0 for a card of
// one colour.
double spreadOfThumbnail(cairo_surface_t* sheet, std::size_t index);

} // namespace harrowmere::contactsheet
