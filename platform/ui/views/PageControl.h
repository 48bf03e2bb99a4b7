#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/views/Control.h"
#include "platform/ui/views/DisplayChanges.h"

#include <optional>

namespace platform::ui {

// A row of dots, one per page, the current one highlighted. A tap right of the current dot
// goes one page on, left of it one page back, and sends ValueChanged.
class PageControl : public Control {
public:
    static constexpr double dotSide = 7;
    static constexpr double dotSpacing = 9;

    PageControl();
    explicit PageControl(const graphics::Rect& frame);

    int numberOfPages() const { return numberOfPages_; }
    void setNumberOfPages(int pages);
    int currentPage() const { return currentPage_; }
    // Kept within the pages.
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides) {
        hidesForSinglePage_ = hides;
        noteDisplayChange();
    }
    // Unset: translucent white dots, the current one white.
    const std::optional<graphics::Color>& pageIndicatorTintColor() const { return pageTint_; }
    void setPageIndicatorTintColor(std::optional<graphics::Color> color) {
        pageTint_ = color;
        noteDisplayChange();
    }
    const std::optional<graphics::Color>& currentPageIndicatorTintColor() const { return currentPageTint_; }
    void setCurrentPageIndicatorTintColor(std::optional<graphics::Color> color) {
        currentPageTint_ = color;
        noteDisplayChange();
    }

    graphics::Size sizeThatFits(graphics::Size size) const override;
    void draw(graphics::Canvas& canvas) const override;

protected:
    void endTracking(const Touch& touch) override;

private:
    int numberOfPages_ = 0;
    int currentPage_ = 0;
    bool hidesForSinglePage_ = false;
    std::optional<graphics::Color> pageTint_;
    std::optional<graphics::Color> currentPageTint_;
};

} // namespace platform::ui
