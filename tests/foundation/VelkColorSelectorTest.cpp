#include "foundation/VelkColorSelector.h"

#include "foundation/ColorHarmonies.h"
#include "foundation/ColorSelectorLayout.h"
#include "foundation/FileManagerAssetColor.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/LayoutRegistry.h"
#include "platform/ui/events/TouchInjector.h"
#include "tests/support/system/SystemFixture.h"

#include <gtest/gtest.h>

namespace harrowmere {
namespace {

using platform::graphics::Color;
namespace colors = platform::graphics::colors;

class RecordingSelectorDelegate : public VelkColorSelectorDelegate {
public:
    std::vector<std::optional<Color>> reports;
    void willDismissWithColor(std::optional<Color> color) override { reports.push_back(color); }
};

void expectNear(const std::optional<Color>& actual, const Color& expected) {
    ASSERT_TRUE(actual.has_value());
    EXPECT_NEAR(actual->red, expected.red, 1e-5);
    EXPECT_NEAR(actual->green, expected.green, 1e-5);
    EXPECT_NEAR(actual->blue, expected.blue, 1e-5);
}

class VelkColorSelectorTest : public fixtures::SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        registerColorSelectorLayouts(platform::ui::LayoutRegistry::shared());
        presenter->setStoryboardName(imageEditorStoryboard);
        window->setRootViewController(presenter);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        setFileManagerAssetColorSource({});
        SystemFixture::TearDown();
    }

    std::shared_ptr<VelkColorSelector> open(const Color& color) {
        auto selector = std::dynamic_pointer_cast<VelkColorSelector>(
            platform::ui::LayoutRegistry::shared().instantiateViewController(imageEditorStoryboard,
                                                                             colorSelectorScene));
        EXPECT_TRUE(selector);
        selector->delegate = delegate;
        selector->setCurrentColor(color);
        presenter->present(selector, false);
        window->layoutIfNeeded();
        return selector;
    }

    // A slider move as the user makes it: the value, then the control's report.
    static void slide(VelkColorSelector& selector, double value) {
        selector.brightnessSlider()->setValue(value);
        selector.brightnessSlider()->sendActions(platform::ui::controlEvent::ValueChanged);
    }

    std::shared_ptr<platform::ui::Window> window = std::make_shared<platform::ui::Window>();
    std::shared_ptr<platform::ui::ViewController> presenter =
        std::make_shared<platform::ui::ViewController>();
    std::shared_ptr<RecordingSelectorDelegate> delegate = std::make_shared<RecordingSelectorDelegate>();
    platform::ui::TouchInjector touches{window};
};

TEST_F(VelkColorSelectorTest, TheSegueOfTheImageEditorLayoutPresentsTheSelector) {
    presenter->performSegue(colorSelectSegue, nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<VelkColorSelector>(presenter->presentedViewController()));
}

TEST_F(VelkColorSelectorTest, OpensOnTheWheelAtFullBrightnessWithTheSliderAtTheColoursBrightness) {
    const Color dim = Color::fromHSB(0.6, 0.8, 0.5);
    const struct {
        Color opened;
        Color wheel;
        double slider;
    } cases[] = {{colors::black, colors::white, 0}, {dim, withBrightness(dim, 1), 0.5}};
    for (const auto& item : cases) {
        const auto selector = open(item.opened);
        expectNear(selector->colorWheel->currentColor(), item.wheel);
        EXPECT_NEAR(selector->brightnessSlider()->value(), item.slider, 1e-5);
        EXPECT_EQ(selector->colorIndicator()->backgroundColor(), item.opened);
        presenter->dismiss(false);
    }
}

TEST_F(VelkColorSelectorTest, LaysTheWheelOutUnderTheTopAndRoundsTheIndicator) {
    const auto selector = open(colors::red);
    const auto bounds = selector->view()->bounds();
    const double side = 0.75 * bounds.size.width;
    const auto frame = selector->colorWheel->frame();
    EXPECT_NEAR(frame.origin.x, bounds.size.width / 2 - side / 2, 1e-9);
    EXPECT_NEAR(frame.origin.y, 0.1 * bounds.size.height, 1e-9);
    EXPECT_NEAR(frame.size.width, side, 1e-9);
    EXPECT_NEAR(frame.size.height, side, 1e-9);
    EXPECT_EQ(selector->colorWheel->superview(), selector->view());
    EXPECT_TRUE(selector->colorWheel->isContinuous());
    const auto& indicator = selector->colorIndicator()->layer();
    EXPECT_DOUBLE_EQ(indicator.cornerRadius(), selector->colorIndicator()->frame().size.width / 2);
    EXPECT_DOUBLE_EQ(indicator.borderWidth(), 2);
    EXPECT_EQ(indicator.borderColor(), colors::black);
}

TEST_F(VelkColorSelectorTest, TheButtonsTakeTheFileManagersAccentColourWhenThereIsOne) {
    const Color accent{0.2, 0.4, 0.6, 1};
    for (const std::optional<Color> source : {std::optional<Color>{}, std::optional<Color>{accent}}) {
        setFileManagerAssetColorSource([source] { return source; });
        const auto selector = open(colors::red);
        const auto& save = *selector->saveButton();
        EXPECT_DOUBLE_EQ(save.layer().borderWidth(), 2);
        EXPECT_EQ(save.layer().borderColor(), source.value_or(colors::black));
        if (source) {
            EXPECT_EQ(save.titleColor(platform::ui::controlState::Normal), source);
        }
        EXPECT_DOUBLE_EQ(save.layer().cornerRadius(), 5);
        EXPECT_DOUBLE_EQ(save.alpha(), 0.4);
        EXPECT_FALSE(save.isEnabled());
        EXPECT_EQ(selector->dismissButton()->tintColor(), source);
        presenter->dismiss(false);
    }
}

TEST_F(VelkColorSelectorTest, RightAfterOpeningOnlyDismissWorksAndItReportsNoColour) {
    const auto selector = open(colors::red);
    touches.tap(*selector->saveButton());
    EXPECT_TRUE(delegate->reports.empty());

    selector->dismissTapped();
    EXPECT_EQ(delegate->reports, std::vector<std::optional<Color>>{std::nullopt});
    clock().advance(1);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    EXPECT_EQ(selector->delegate, nullptr);
}

TEST_F(VelkColorSelectorTest, SliderMovesStartFromTheLastWheelColourAndNeverCompound) {
    const auto selector = open(colors::white);
    const auto& wheel = selector->colorWheel;
    const auto wheelCentre = wheel->convertPointTo(
        {wheel->bounds().size.width / 2, wheel->bounds().size.height / 2}, window.get());
    // A touch three quarters out towards the rim's right: red at saturation 0.75.
    touches.tap(platform::graphics::Point{wheelCentre.x + 0.375 * wheel->bounds().size.width, wheelCentre.y});
    const Color chosen = wheel->currentColor();
    expectNear(selector->currentColor(), chosen);
    EXPECT_EQ(selector->colorIndicator()->backgroundColor(), chosen);
    EXPECT_DOUBLE_EQ(selector->saveButton()->alpha(), 1);
    EXPECT_TRUE(selector->saveButton()->isEnabled());

    slide(*selector, 0.5);
    slide(*selector, 0.25);
    expectNear(selector->currentColor(), withBrightness(chosen, 0.25));
    EXPECT_EQ(selector->colorIndicator()->backgroundColor(), selector->currentColor());
    expectNear(wheel->currentColor(), chosen);

    wheel->setCurrentColor(colors::blue);
    selector->colorWheelDidChange(*wheel);
    EXPECT_FALSE(selector->tempSliderColor.has_value());
    EXPECT_DOUBLE_EQ(selector->brightnessSlider()->value(), 1);
    slide(*selector, 0.5);
    expectNear(selector->currentColor(), withBrightness(colors::blue, 0.5));

    touches.tap(*selector->saveButton());
    ASSERT_EQ(delegate->reports.size(), 1u);
    expectNear(delegate->reports[0], withBrightness(colors::blue, 0.5));
}

} // namespace
} // namespace harrowmere
