/*
 * Loads a finished sheet and measures how varied one thumbnail is, taking its position from the
 * same thumbnailFrame layout that the sheet's own code declares.
 */
#include "tests/tools/contact-sheet/SheetInspection.h"

#include "tools/contact-sheet/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace harrowmere::contactsheet {

SheetPicture readSheet(const std::filesystem::path& file) {
    // Cairo returns a surface in an error state, not null, when the file cannot be read, so
    // callers check its status before using the pixels.
    return SheetPicture(cairo_image_surface_create_from_png(file.c_str()));
}

double spreadOfThumbnail(cairo_surface_t* sheet, std::size_t index) {
    const ThumbnailFrame frame = thumbnailFrame(index);
    const unsigned char* pixels = cairo_image_surface_get_data(sheet);
    const int stride = cairo_image_surface_get_stride(sheet);
    // Clipped to the sheet, so that a frame reaching past its edge never reads outside the pixel
    // data.
    const int right = std::min(cairo_image_surface_get_width(sheet), static_cast<int>(frame.x + frame.width));
    const int bottom =
        std::min(cairo_image_surface_get_height(sheet), static_cast<int>(frame.y + frame.height));
    double sum = 0;
    double squares = 0;
    int count = 0;
    for (int y = static_cast<int>(frame.y); y < bottom; y += 2) {
        for (int x = static_cast<int>(frame.x); x < right; x += 2) {
            std::uint32_t pixel = 0;
            // Each pixel is one 32-bit value in the machine's byte order, with red, green and blue
            // in its low 24 bits.
            std::memcpy(&pixel, pixels + static_cast<std::ptrdiff_t>(y) * stride + x * 4, sizeof pixel);
            const double grey = ((pixel >> 16 & 255U) + (pixel >> 8 & 255U) + (pixel & 255U)) / 3.0;
            sum += grey;
            squares += grey * grey;
            ++count;
        }
    }
    if (count == 0) {
        return 0;
    }
    const double mean = sum / count;
    // The standard deviation: equal numbers of greys 0 and 100 give 5000 - 2500, whose root is 50.
    // Rounding can take the difference just below zero, hence the floor.
    return std::sqrt(std::max(0.0, squares / count - mean * mean));
}

} // namespace harrowmere::contactsheet
