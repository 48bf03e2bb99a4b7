/*
 * Renders a whole window to pixels and checks what a person would see before and after an alert
 * goes up. The first picture, a white screen with the status strip, is the baseline: ink in the
 * strip and none below. The second is sampled at places taken from the laid out card, so the
 * window must be shown and the alert presented before rendering.
 */
#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/rendering/Renderer.h"
#include "platform/ui/views/Label.h"
#include "tests/support/FreshHomeTest.h"

#include <gtest/gtest.h>

namespace {

using platform::graphics::Color;
using platform::graphics::Image;
using platform::ui::AlertAction;
using platform::ui::AlertActionStyle;
using platform::ui::AlertController;
using platform::ui::AlertControllerStyle;

// Whether any pixel of the rectangle (in points, at scale 1) is darker than mid grey.
bool hasInk(const Image& image, const platform::graphics::Rect& rect) {
    // Edges are cut to whole pixels and the far ones are excluded: {150, 0, 75, 20} covers x from
    // 150 to 224 and y from 0 to 19.
    for (int y = static_cast<int>(rect.minY()); y < static_cast<int>(rect.maxY()); ++y) {
        for (int x = static_cast<int>(rect.minX()); x < static_cast<int>(rect.maxX()); ++x) {
            const Color pixel = image.pixelColor(x, y);
            // The three channels add up to 1.5 at mid grey. White dimmed to 0.6 gives 1.8 and does
            // not count as ink, but a strong colour can: pure blue adds up to 1. Alpha is ignored.
            if (pixel.red + pixel.green + pixel.blue < 1.5) {
                return true;
            }
        }
    }
    return false;
}

class RenderedWindowTest : public testsupport::FreshHomeTest {};

TEST_F(RenderedWindowTest, AnAlertIsDrawnAsACardOverTheDimmedScreenUnderTheStatusStrip) {
    const auto window = std::make_shared<platform::ui::Window>();
    const auto screen = std::make_shared<platform::ui::ViewController>();
    // On a plain white screen only drawn content can count as ink, which makes the empty area a
    // usable baseline.
    screen->view()->setBackgroundColor(Color{1, 1, 1, 1});
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    const auto blank = platform::ui::Renderer::render(*window, 1);
    ASSERT_TRUE(blank);
    EXPECT_TRUE(hasInk(*blank, {150, 0, 75, 20})) << "the clock";
    EXPECT_FALSE(hasInk(*blank, {0, 100, 375, 400}));

    const auto alert = std::make_shared<AlertController>("Error", "Try again", AlertControllerStyle::Alert);
    alert->addAction(std::make_shared<AlertAction>("Refresh", AlertActionStyle::Default));
    screen->present(alert, false);
    clock().advance(0);
    const auto shown = platform::ui::Renderer::render(*window, 1);
    ASSERT_TRUE(shown);

    const auto card = alert->cardView()->card()->frame();
    // A point near the left edge, beside the card. The white screen must have lost over 0.3 of its
    // brightness here.
    const Color dimmed = shown->pixelColor(10, 300);
    EXPECT_LT(dimmed.red, 0.7) << "the screen behind the card is dimmed";
    // At scale 1 a point is a pixel, so the card's frame can be used directly to sample just
    // inside its left edge.
    const Color face = shown->pixelColor(static_cast<int>(card.minX()) + 4, static_cast<int>(card.midY()));
    EXPECT_GT(face.red, 0.9) << "the card itself is light";
    EXPECT_TRUE(hasInk(*shown, alert->cardView()->titleLabel()->convertRectTo(
                                   alert->cardView()->titleLabel()->bounds(), nullptr)));
}

} // namespace
