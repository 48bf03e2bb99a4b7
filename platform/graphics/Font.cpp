#include "platform/graphics/Font.h"

#include "platform/graphics/internal/PangoSupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

namespace platform::graphics {

namespace {

constexpr const char* kSystemFamily = "DejaVu Sans";

struct FaceSuffix {
    std::string_view suffix;
    bool bold;
    bool italic;
};
constexpr std::array kFaceSuffixes{
    FaceSuffix{"Regular", false, false},
    FaceSuffix{"Bold", true, false},
    FaceSuffix{"Italic", false, true},
    FaceSuffix{"Oblique", false, true},
    FaceSuffix{"BoldItalic", true, true},
    FaceSuffix{"BoldOblique", true, true},
    // Faces between the two weights drawn here take the nearer one.
    FaceSuffix{"Medium", false, false},
    FaceSuffix{"DemiBold", true, false},
    FaceSuffix{"Heavy", true, false},
};

struct MetricsUnref {
    void operator()(PangoFontMetrics* metrics) const { pango_font_metrics_unref(metrics); }
};

struct FaceMetrics {
    double ascent;
    double descent;
    double height;
};

struct FontHash {
    std::size_t operator()(const Font& font) const {
        return std::hash<std::string>()(font.familyName()) ^ std::hash<double>()(font.pointSize()) << 1 ^
               static_cast<std::size_t>(font.isBold()) << 2 ^ static_cast<std::size_t>(font.isItalic()) << 3;
    }
};

// Far more faces and sizes than a screen shows; when full it starts over.
constexpr std::size_t kKeptMetrics = 256;

// Pango measures a face by setting sample text, too slow for a label that asks in every frame;
// the answer never changes, so each thread keeps the ones it asked for lately.
const FaceMetrics& metricsOf(const Font& font) {
    thread_local std::unordered_map<Font, FaceMetrics, FontHash> known;
    if (const auto found = known.find(font); found != known.end()) {
        return found->second;
    }
    if (known.size() >= kKeptMetrics) {
        known.clear();
    }
    const pango::FontDescription description = pango::describe(font);
    const std::unique_ptr<PangoFontMetrics, MetricsUnref> metrics(
        pango_context_get_metrics(pango::context(), description.get(), nullptr));
    const FaceMetrics measured{pango::fromPangoUnits(pango_font_metrics_get_ascent(metrics.get())),
                               pango::fromPangoUnits(pango_font_metrics_get_descent(metrics.get())),
                               pango::fromPangoUnits(pango_font_metrics_get_height(metrics.get()))};
    return known.emplace(font, measured).first->second;
}

} // namespace

Font::Font(std::string family, double size, bool bold, bool italic)
    : family_(std::move(family)),
      size_(std::isfinite(size) ? std::clamp(size, smallestPointSize, largestPointSize) : smallestPointSize),
      bold_(bold), italic_(italic) {}

Font Font::systemFont(double size) {
    return Font(kSystemFamily, size, false, false);
}
Font Font::boldSystemFont(double size) {
    return Font(kSystemFamily, size, true, false);
}
Font Font::italicSystemFont(double size) {
    return Font(kSystemFamily, size, false, true);
}

Font Font::named(std::string_view name, double size) {
    const std::size_t dash = name.rfind('-');
    if (dash != std::string_view::npos && dash > 0) {
        const std::string_view suffix = name.substr(dash + 1);
        const auto face =
            std::find_if(kFaceSuffixes.begin(), kFaceSuffixes.end(),
                         [&](const FaceSuffix& candidate) { return candidate.suffix == suffix; });
        if (face != kFaceSuffixes.end()) {
            return Font(std::string(name.substr(0, dash)), size, face->bold, face->italic);
        }
    }
    return Font(std::string(name), size, false, false);
}

Font Font::withSize(double size) const {
    return Font(family_, size, bold_, italic_);
}
Font Font::withBold(bool bold) const {
    return Font(family_, size_, bold, italic_);
}
Font Font::withItalic(bool italic) const {
    return Font(family_, size_, bold_, italic);
}

double Font::ascender() const {
    return metricsOf(*this).ascent;
}

double Font::descender() const {
    return metricsOf(*this).descent;
}

double Font::lineHeight() const {
    return metricsOf(*this).height;
}

} // namespace platform::graphics
