/*
 * Checks that a ColorWheelView turns touch positions into colours, tells its delegate about them
 * and draws a matching disc. The fixture centres the wheel in a root view, and touches are
 * injected in the root's coordinates. Rendering works on the wheel alone, so pixel positions there
 * are in its own coordinates.
 */
#include "platform/ui/views/ColorWheelView.h"

#include "platform/ui/events/TouchInjector.h"
#include "platform/ui/rendering/Renderer.h"
#include "tests/support/FreshHomeTest.h"

#include <gtest/gtest.h>
#include <numbers>

namespace platform::ui {
namespace {

using graphics::Color;

class CountingDelegate final : public ColorWheelViewDelegate {
public:
    int changes = 0;
    std::optional<Color> last;
    void colorWheelDidChange(ColorWheelView& wheel) override {
        ++changes;
        // Reads the colour inside the callback, so the wheel has to store the new colour before it
        // notifies.
        last = wheel.currentColor();
    }
};

// Compares the three colour channels within 0.02, which leaves room for rounding and for sampling
// between points. Alpha is not compared.
void expectNear(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.red, expected.red, 0.02);
    EXPECT_NEAR(actual.green, expected.green, 0.02);
    EXPECT_NEAR(actual.blue, expected.blue, 0.02);
}

class ColorWheelViewTest : public testsupport::FreshHomeTest {
protected:
    void SetUp() override {
        FreshHomeTest::SetUp();
        root->addSubview(wheel);
        wheel->setDelegate(delegate);
    }

    std::shared_ptr<View> root = std::make_shared<View>(graphics::Rect{{0, 0}, {300, 300}});
    // The wheel covers 50 to 250 on both axes, so its centre is (150, 150) and its radius 100. The
    // touch positions in the tests are measured from these.
    std::shared_ptr<ColorWheelView> wheel =
        std::make_shared<ColorWheelView>(graphics::Rect{{50, 50}, {200, 200}});
    std::shared_ptr<CountingDelegate> delegate = std::make_shared<CountingDelegate>();
    TouchInjector touches{root};
};

TEST_F(ColorWheelViewTest, ATouchChoosesTheHueByAngleAndTheSaturationByDistanceAtTheWheelsBrightness) {
    // Saturation is the distance from the centre over the radius: x 249 is 99 away and gives 0.99.
    // Hue grows clockwise from the right, so straight down is a quarter turn, 0.25. The point at x
    // 10 is 140 away and is limited to 1.
    const struct {
        graphics::Point point;
        Color expected;
    } cases[] = {
        {{249, 150}, Color::fromHSB(0, 0.99, 1)},   // right rim: red
        {{150, 200}, Color::fromHSB(0.25, 0.5, 1)}, // half way down
        {{150, 150}, Color::fromHSB(0, 0, 1)},      // centre: white
        {{10, 150}, Color::fromHSB(0.5, 1, 1)},     // beyond the left rim, taken to it
    };
    for (const auto& item : cases) {
        // Each touch starts at the centre and is then moved, because the last point lies outside
        // the wheel and can only be reached by dragging.
        touches.touchDown({150, 150});
        touches.touchMove(item.point);
        touches.touchUp();
        expectNear(wheel->currentColor(), item.expected);
    }

    // The tap replaces hue and saturation but keeps the brightness of 0.5 set here.
    wheel->setCurrentColor(Color::fromHSB(0.5, 0.5, 0.5));
    touches.tap(graphics::Point{249, 150});
    expectNear(wheel->currentColor(), Color::fromHSB(0, 0.99, 0.5));
}

TEST_F(ColorWheelViewTest, AContinuousWheelReportsEveryMoveAnotherOnlyTheLift) {
    for (const bool continuous : {false, true}) {
        SCOPED_TRACE(continuous);
        wheel->setContinuous(continuous);
        delegate->changes = 0;
        touches.touchDown({150, 150});
        touches.touchMove({170, 150});
        touches.touchMove({190, 150});
        touches.touchUp();
        // The four reports are the touch down, two moves and the lift.
        EXPECT_EQ(delegate->changes, continuous ? 4 : 1);
    }
}

TEST_F(ColorWheelViewTest, TouchesOutsideTheDiscAndColoursSetInCodeReportNothing) {
    // The point is inside the wheel's square frame but 95 from the centre on both axes, about 134
    // in all, so it misses the disc of radius 100.
    touches.tap(graphics::Point{55, 55});
    wheel->setCurrentColor(graphics::colors::red);
    EXPECT_EQ(delegate->changes, 0);
    EXPECT_EQ(wheel->currentColor(), graphics::colors::red);
}

TEST_F(ColorWheelViewTest, TheDiscShowsHuesAroundAWhiteCentre) {
    wheel->setCurrentColor(Color::fromHSB(0.5, 0, 1));
    const auto image = Renderer::render(*wheel, 1);
    ASSERT_TRUE(image);
    // A pixel is sampled at its middle: 195.5 is 95.5 from the centre at 100, hence 0.955. On the
    // left, 5.5 is 94.5 away, hence 0.945.
    expectNear(image->pixelColor(195, 100), Color::fromHSB(0, 0.955, 1));
    expectNear(image->pixelColor(5, 100), Color::fromHSB(0.5, 0.945, 1));
    EXPECT_EQ(image->pixelColor(1, 1).alpha, 0);
    expectNear(image->pixelColor(100, 130), Color::fromHSB(0.25, 0.3, 1));
}

} // namespace
} // namespace platform::ui
