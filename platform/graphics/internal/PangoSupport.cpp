#include "platform/graphics/internal/PangoSupport.h"

namespace platform::graphics::pango {

namespace {

constexpr const char* kFallbackFamily = "DejaVu Sans";

class ThreadContext {
public:
    ThreadContext()
        : fontMap_(pango_cairo_font_map_new()), context_(pango_font_map_create_context(fontMap_)) {
        pango_cairo_context_set_resolution(context_, 72);
        // Whole-point glyph positions would make widths depend on rounding, not on the font size.
        pango_context_set_round_glyph_positions(context_, FALSE);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context_, options);
        cairo_font_options_destroy(options);
    }
    ~ThreadContext() {
        g_object_unref(context_);
        g_object_unref(fontMap_);
    }
    ThreadContext(const ThreadContext&) = delete;
    ThreadContext& operator=(const ThreadContext&) = delete;

    PangoContext* get() const { return context_; }

private:
    PangoFontMap* fontMap_;
    PangoContext* context_;
};

} // namespace

PangoContext* context() {
    thread_local const ThreadContext threadContext;
    return threadContext.get();
}

FontDescription describe(const Font& font) {
    FontDescription description(pango_font_description_new());
    // A family list: pango takes the first one fontconfig has.
    const std::string families = font.familyName() + "," + kFallbackFamily;
    pango_font_description_set_family(description.get(), families.c_str());
    pango_font_description_set_absolute_size(description.get(), font.pointSize() * PANGO_SCALE);
    pango_font_description_set_weight(description.get(),
                                      font.isBold() ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description.get(),
                                     font.isItalic() ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return description;
}

Layout makeLayout(std::string_view text, const Font& font) {
    Layout layout(pango_layout_new(context()));
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    pango_layout_set_text(layout.get(), valid, -1);
    g_free(valid);
    const FontDescription description = describe(font);
    pango_layout_set_font_description(layout.get(), description.get());
    return layout;
}

} // namespace platform::graphics::pango
