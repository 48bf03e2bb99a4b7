#pragma once

#include "platform/graphics/TextLayout.h"
#include "platform/ui/views/View.h"
#include "platform/web/HtmlText.h"

#include <optional>

namespace platform::web {

// The page as this web view shows it: the title in bold, then the visible text, wrapped to
// the width, on white unless the web view is not opaque.
class PageView : public ui::View {
public:
    static constexpr double margin = 8;
    static constexpr double titleFontSize = 20;
    static constexpr double bodyFontSize = 16;

    const PageText& page() const { return page_; }
    void setPage(PageText page);
    void setPaintsBackground(bool paints) { paintsBackground_ = paints; }

    // Lays the text out for the width (kept until the page or the width changes) and answers
    // the height it takes.
    double layOut(double width);

    void draw(graphics::Canvas& canvas) const override;

private:
    double bodyTop() const;

    PageText page_;
    std::optional<graphics::TextLayout> titleLayout_;
    std::optional<graphics::TextLayout> bodyLayout_;
    std::optional<double> laidOutWidth_;
    bool paintsBackground_ = true;
};

} // namespace platform::web
