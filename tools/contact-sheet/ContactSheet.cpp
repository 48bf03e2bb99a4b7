/*
 * Draws all shots of a manifest into one PNG, six to a row, using cairo for the pictures and Pango
 * for the text. The sheet's size follows from the number of shots, and each shot's place from its
 * index alone. A shot is drawn as its scaled picture or, if it has a failure or its picture cannot
 * be loaded, as a card with the reason; its title goes underneath either way. Text takes the
 * context's current colour, so the colour is set before each text is drawn.
 */
#include "tools/contact-sheet/ContactSheet.h"

#include <algorithm>
#include <cairo.h>
#include <memory>
#include <pango/pangocairo.h>

namespace harrowmere::contactsheet {

namespace {

constexpr int columns = 6;
constexpr double thumbnailWidth = 180;
constexpr double thumbnailHeight = 320;
constexpr double gap = 16;
constexpr double captionHeight = 40;
// A cell includes the gap to its right and below, and the sheet adds one more gap at the left and
// top. That makes a cell 196 by 376 pixels.
constexpr double cellWidth = thumbnailWidth + gap;
constexpr double cellHeight = thumbnailHeight + captionHeight + gap;

struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextRelease {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using Context = std::unique_ptr<cairo_t, ContextRelease>;

// Text in a box, centred, wrapped, ended with "…" where it does not fit.
void drawText(cairo_t* context, const std::string& text, double x, double y, double width, double height,
              int pointSize) {
    PangoLayout* layout = pango_cairo_create_layout(context);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans");
    // An absolute size is in device units, so the number means pixels here and does not depend on
    // a screen resolution.
    pango_font_description_set_absolute_size(font, pointSize * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    // The layout keeps its own copy of the description.
    pango_font_description_free(font);
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    // A positive height is a limit in Pango units; together with the ellipsis mode it cuts the
    // text at the last line that fits.
    pango_layout_set_height(layout, static_cast<int>(height * PANGO_SCALE));
    // Breaks inside a word when the word alone is wider than the box, as a long file name can be.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    cairo_move_to(context, x, y);
    pango_cairo_show_layout(context, layout);
    g_object_unref(layout);
}

void drawPicture(cairo_t* context, cairo_surface_t* picture, double x, double y) {
    const double width = cairo_image_surface_get_width(picture);
    const double height = cairo_image_surface_get_height(picture);
    // The smaller ratio fits the whole picture without distortion: 360 by 320 gives min(0.5, 1) =
    // 0.5, so it is drawn 180 by 160, with 80 pixels free above and below. Small pictures are
    // enlarged by the same rule.
    const double scale = std::min(thumbnailWidth / width, thumbnailHeight / height);
    cairo_save(context);
    // Moved before scaling, so that the offset counts in sheet pixels, not picture pixels.
    cairo_translate(context, x + (thumbnailWidth - width * scale) / 2,
                    y + (thumbnailHeight - height * scale) / 2);
    cairo_scale(context, scale, scale);
    cairo_set_source_surface(context, picture, 0, 0);
    // The filter belongs to the source pattern, so it can be set only after the source.
    cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_GOOD);
    cairo_paint(context);
    cairo_restore(context);
}

void drawFailure(cairo_t* context, const std::string& failure, double x, double y) {
    cairo_set_source_rgb(context, 0.55, 0.55, 0.58);
    cairo_rectangle(context, x, y, thumbnailWidth, thumbnailHeight);
    cairo_fill(context);
    cairo_set_source_rgb(context, 1, 1, 1);
    drawText(context, "Not shown: " + failure, x + 10, y + 20, thumbnailWidth - 20, thumbnailHeight - 40, 14);
}

} // namespace

ThumbnailFrame thumbnailFrame(std::size_t index) {
    // Index 7 is column 1 of row 1: x = 16 + 196 = 212 and y = 16 + 376 = 392.
    return {gap + static_cast<double>(index % columns) * cellWidth,
            gap + static_cast<double>(index / columns) * cellHeight, thumbnailWidth, thumbnailHeight};
}

bool writeContactSheet(const Manifest& manifest, const std::filesystem::path& output, std::string& problem) {
    // An empty manifest still gets a sheet of one blank row.
    const int count = std::max<int>(1, static_cast<int>(manifest.shots.size()));
    // Rounds up: 7 shots give (7 + 5) / 6 = 2 rows.
    const int rows = (count + columns - 1) / columns;
    const int width = static_cast<int>(gap + columns * cellWidth);
    const int height = static_cast<int>(gap + rows * cellHeight);
    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    // Declared after the sheet, so it is released before the surface it draws on.
    Context context(cairo_create(sheet.get()));
    cairo_set_source_rgb(context.get(), 0.12, 0.13, 0.16);
    cairo_paint(context.get());
    for (std::size_t index = 0; index < manifest.shots.size(); ++index) {
        const Shot& shot = manifest.shots[index];
        const ThumbnailFrame frame = thumbnailFrame(index);
        const double x = frame.x;
        const double y = frame.y;
        std::string failure = shot.failure;
        if (failure.empty()) {
            Surface picture(cairo_image_surface_create_from_png((manifest.folder / shot.picture).c_str()));
            // cairo returns a surface with an error status, not null, when the file cannot be
            // loaded.
            if (cairo_surface_status(picture.get()) == CAIRO_STATUS_SUCCESS) {
                drawPicture(context.get(), picture.get(), x, y);
            } else {
                failure = "the picture cannot be read";
            }
        }
        // Not an else: the failure may have been set just above, when the picture could not be
        // loaded.
        if (!failure.empty()) {
            drawFailure(context.get(), failure, x, y);
        }
        cairo_set_source_rgb(context.get(), 0.93, 0.93, 0.95);
        drawText(context.get(), shot.title, x, y + thumbnailHeight + 6, thumbnailWidth, captionHeight - 6,
                 13);
    }
    cairo_surface_flush(sheet.get());
    // A sheet that could not be created carries its error status to this call, so that case is
    // reported here too.
    if (cairo_surface_write_to_png(sheet.get(), output.c_str()) != CAIRO_STATUS_SUCCESS) {
        problem = "cannot write " + output.string();
        return false;
    }
    return true;
}

} // namespace harrowmere::contactsheet
