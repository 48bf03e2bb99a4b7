/*
 * Checks how a Button picks its title, image and colours by state, lays them out, draws its
 * background and reports taps. Content is set per state and takes effect in the label and image
 * view at layout, so tests call layoutIfNeeded before they read those subviews. The fixture places
 * one button in a root view and counts its TouchUpInside events.
 */
#include "platform/ui/views/Button.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/events/TouchInjector.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "tests/support/FreshHomeTest.h"

#include <gtest/gtest.h>

namespace platform::ui {
namespace {

using graphics::Rect;

// Gives an opaque green square. The side is cut to whole pixels, and square(20) measures 20 by 20
// in layout as well.
graphics::Image square(double side) {
    const int pixels = static_cast<int>(side);
    return *graphics::Image::fromPremultipliedPixels(
        pixels, pixels, std::vector<std::uint32_t>(static_cast<std::size_t>(pixels * pixels), 0xFF00FF00));
}

class ButtonTest : public testsupport::FreshHomeTest {
protected:
    void SetUp() override {
        // The base set-up runs first, so the button is attached and given its action in a prepared
        // environment.
        FreshHomeTest::SetUp();
        root->addSubview(button);
        button->addAction(controlEvent::TouchUpInside, [this](Control&) { ++taps; });
    }

    std::shared_ptr<View> root = std::make_shared<View>(Rect{0, 0, 320, 480});
    // The frame spans x 20 to 220 and y 20 to 64 in the root, which is what the tap positions in
    // the tests rely on.
    std::shared_ptr<Button> button = std::make_shared<Button>(Rect{20, 20, 200, 44});
    TouchInjector finger{root};
    int taps = 0;
};

TEST_F(ButtonTest, ContentFollowsTheStateWithTheNormalStatesAsFallback) {
    // A state bit of the application's own, which can carry content like the built-in states.
    constexpr ControlState custom = 0x00010000;
    button->setTitle("Play", controlState::Normal);
    button->setTitle("Pressed", controlState::Highlighted);
    button->setTitle("Mine", custom);
    button->setTitle("sounds/boing.mp3", controlState::Reserved);
    button->setTitleColor(graphics::colors::red, controlState::Normal);

    EXPECT_EQ(button->currentTitle(), "Play");
    EXPECT_EQ(button->title(controlState::Reserved), "sounds/boing.mp3");
    // No title was set for Selected, so the lookup falls back to the one for Normal.
    EXPECT_EQ(button->title(controlState::Selected), "Play");
    button->setHighlighted(true);
    EXPECT_EQ(button->currentTitle(), "Pressed");
    // The combined state is looked up as a whole. It has no entry, so it falls back to "Play" and
    // not to the "Pressed" of its highlighted part.
    button->setSelected(true);
    EXPECT_EQ(button->currentTitle(), "Play") << "highlighted and selected together has no title of its own";
    button->setHighlighted(false);
    button->setSelected(false);
    button->setApplicationState(custom);
    EXPECT_EQ(button->currentTitle(), "Mine");
    EXPECT_EQ(button->currentTitleColor(), graphics::colors::red);

    button->setApplicationState(0);
    button->layoutIfNeeded();
    EXPECT_EQ(button->titleLabel()->text(), "Play");
    EXPECT_EQ(button->titleLabel()->textColor(), graphics::colors::red);
    // Removing the normal title also removes the fallback, so the current title is empty although
    // other states still have theirs.
    button->setTitle(std::nullopt, controlState::Normal);
    EXPECT_EQ(button->currentTitle(), std::nullopt);
}

TEST_F(ButtonTest, TapsOnTheButtonOrItsTitleSendTouchUpInsideUnlessDisabled) {
    button->setTitle("Go", controlState::Normal);
    button->layoutIfNeeded();
    // The label lies on top of the button, so this tap shows that a touch on it still counts as
    // one on the button.
    finger.tap(*button->titleLabel());
    // This point is just inside the right edge at 220 and the bottom at 64, while x 230 in the
    // next tap is 10 past the edge.
    finger.tap({215, 60});
    EXPECT_EQ(taps, 2);
    finger.tap({230, 60});
    EXPECT_EQ(taps, 2);

    button->setEnabled(false);
    finger.tap(*button);
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(button->state(), controlState::Disabled);
}

TEST_F(ButtonTest, ImageAndTitleSitSideBySideInsideTheInsets) {
    button->setImage(square(20), controlState::Normal);
    button->setTitle("Title", controlState::Normal);
    // The inset of 10 is on the left, so the content area runs from 10 to 200 and its centre is
    // (10 + 200) / 2 = 105, as checked below.
    button->setContentEdgeInsets({0, 10, 0, 0});
    button->layoutIfNeeded();
    const Rect image = button->imageView()->frame();
    const Rect title = button->titleLabel()->frame();
    EXPECT_EQ(image.size, (graphics::Size{20, 20}));
    EXPECT_DOUBLE_EQ(image.midY(), 22);
    EXPECT_DOUBLE_EQ(title.minX(), image.maxX());
    EXPECT_NEAR((image.minX() + title.maxX()) / 2, 105, 0.01) << "centred in the inset content";

    button->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
    button->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(button->imageView()->frame().minX(), 10);
    const auto fits = button->sizeThatFits({});
    // The 30 is the left inset of 10 plus the image width of 20, so the fitting width includes the
    // insets.
    EXPECT_DOUBLE_EQ(fits.width, 30 + title.width());
}

TEST_F(ButtonTest, CustomTitlesAreWhiteAndSystemTitlesTakeTheTint) {
    EXPECT_EQ(button->currentTitleColor(), graphics::colors::white);
    auto system = std::make_shared<Button>(ButtonType::System);
    system->setTintColor(graphics::colors::green);
    EXPECT_EQ(system->currentTitleColor(), graphics::colors::green);
    // A disabled system button must stop showing the plain tint, though the exact colour is left
    // open.
    system->setEnabled(false);
    EXPECT_NE(system->currentTitleColor(), graphics::colors::green);
}

TEST_F(ButtonTest, BackgroundImageIsStretchedOverTheBounds) {
    auto small = std::make_shared<Button>(Rect{0, 0, 8, 4});
    small->setBackgroundImage(square(2), controlState::Normal);
    auto canvas = graphics::Canvas::create({8, 4});
    small->draw(*canvas);
    const auto drawn = canvas->makeImage();
    // The image is 2 by 2 pixels, so unstretched it could not cover the far corner at (7, 3) of
    // the 8 by 4 canvas.
    EXPECT_NEAR(drawn.pixelColor(7, 3).green, 1, 0.01);
    EXPECT_NEAR(drawn.pixelColor(0, 0).alpha, 1, 0.01);
}

} // namespace
} // namespace platform::ui
