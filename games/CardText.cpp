#include "games/CardText.h"

#include "platform/ui/views/Label.h"

namespace harrowmere {

namespace {

constexpr double smallestTextScale = 0.5;

} // namespace

void showAuthorTextOnCard(platform::ui::Label& label) {
    label.setLineBreakMode(platform::ui::LineBreakMode::truncateTail);
    label.setAdjustsFontSizeToFitWidth(true);
    label.setMinimumScaleFactor(smallestTextScale);
}

} // namespace harrowmere
