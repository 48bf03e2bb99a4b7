#pragma once

#include <string>
#include <string_view>

namespace platform::graphics {

// A font face at a size in points, resolved through fontconfig when text is laid out, so that a
// family the machine lacks takes its metric-compatible stand-in where fontconfig knows one
// (Arial draws as Liberation Sans). Others fall back to DejaVu Sans, the system font.
class Font {
public:
    static Font systemFont(double size);
    static Font boldSystemFont(double size);
    static Font italicSystemFont(double size);
    // A family ("Helvetica") or a face of one ("Helvetica-Bold", "Georgia-Italic",
    // "Arial-BoldItalic"; "Oblique" reads as italic, "Medium" as regular, "DemiBold" and
    // "Heavy" as bold).
    static Font named(std::string_view name, double size);

    friend bool operator==(const Font&, const Font&) = default;

    const std::string& familyName() const { return family_; }
    // Sizes beyond these (and sizes that are no number) are clamped: pango's sizes overflow
    // not far above, a glyph taller than any screen is drawn from a bitmap of its own size,
    // and one absurd size must not spoil the rest of a frame.
    static constexpr double smallestPointSize = 0.1;
    static constexpr double largestPointSize = 1000;
    double pointSize() const { return size_; }
    bool isBold() const { return bold_; }
    bool isItalic() const { return italic_; }

    Font withSize(double size) const;
    Font withBold(bool bold) const;
    Font withItalic(bool italic) const;

    // Metrics of the face that the family resolves to, in points.
    double ascender() const;
    double descender() const; // positive: the distance below the baseline
    double lineHeight() const;

private:
    Font(std::string family, double size, bool bold, bool italic);

    std::string family_;
    double size_;
    bool bold_;
    bool italic_;
};

} // namespace platform::graphics
