#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/rendering/Renderer.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/TextField.h"
#include "platform/ui/views/TextView.h"
#include "platform/ui/views/View.h"
#include "tests/support/FreshHomeTest.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace platform::ui {
namespace {

using graphics::AffineTransform;
using graphics::Color;
using graphics::Font;
using graphics::Image;
using graphics::Rect;
namespace colors = graphics::colors;

using AbsurdGeometryRenderTest = testsupport::FreshHomeTest;

std::shared_ptr<Label> label(const Rect& frame, double fontSize = 17) {
    auto made = std::make_shared<Label>(frame);
    made->setText("Harbour");
    made->setFont(Font::systemFont(fontSize));
    made->setBackgroundColor(colors::blue);
    return made;
}

std::shared_ptr<View> box(const Rect& frame) {
    auto made = std::make_shared<View>(frame);
    made->setBackgroundColor(colors::blue);
    return made;
}

// Numbers that a configuration or an archive can put into a view, far beyond what the drawing
// libraries take, each drawn in a frame with a red reference box drawn after it: the frame is
// drawn whole (the box is there), the element shows no more than the part of it on the
// picture (the probe keeps the background), and nothing is undefined.
TEST_F(AbsurdGeometryRenderTest, OneElementsAbsurdNumberNeverSpoilsTheRestOfTheFrame) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::function<std::shared_ptr<View>()> make;
        // A point of the picture that keeps the white background.
        int probeX, probeY;
    };
    const Case cases[] = {
        {"a label wider than two million points",
         [] {
             return label({0, 0, 3e6, 20});
         },
         50, 50},
        {"a label wider than the fixed-point range",
         [] {
             return label({-5e6, 0, 1e7, 20});
         },
         50, 50},
        {"a label four million points to the right",
         [] {
             return label({4.5e6, 30, 100, 20});
         },
         50, 40},
        {"a label four million points up",
         [] {
             return label({0, -4.5e6, 100, 20});
         },
         50, 10},
        {"a font of three million points",
         [] {
             return label({10, 30, 40, 20}, 3e6);
         },
         5, 50},
        {"fonts of no size",
         [] {
             return label({10, 30, 40, 20}, -5);
         },
         5, 50},
        {"a font size that is no number",
         [] {
             return label({10, 30, 40, 20}, nan);
         },
         5, 50},
        {"a text field narrower than its insets",
         [] {
             auto field = std::make_shared<TextField>(Rect{10, 30, 3, 20});
             field->setText("Harbour master");
             field->setBorderStyle(TextBorderStyle::RoundedRect);
             return field;
         },
         5, 50},
        {"a text view narrower than its insets and a huge font",
         [] {
             auto text = std::make_shared<TextView>(Rect{10, 30, 2, 2});
             text->setText("Harbour master");
             text->setFont(Font::systemFont(2.5e6));
             return text;
         },
         5, 50},
        {"a background a billion points wide",
         [] {
             return box({-5e8, 40, 1e9, 10});
         },
         50, 60},
        {"a view scaled to nothing",
         [] {
             auto flat = box({10, 30, 40, 20});
             flat->setTransform(AffineTransform::scale(0, 0));
             return flat;
         },
         30, 40},
        {"a view moved a million million points",
         [] {
             auto far = box({10, 30, 40, 20});
             far->setTransform(AffineTransform::translation(1e12, -1e12));
             return far;
         },
         30, 40},
        {"a view turned by no number",
         [] {
             auto turned = box({10, 30, 40, 20});
             turned->setTransform(AffineTransform::rotation(nan));
             return turned;
         },
         30, 40},
        {"a corner radius and a border of ten million points",
         [] {
             auto rounded = box({10, 30, 40, 20});
             rounded->layer().setCornerRadius(1e7);
             rounded->layer().setBorderWidth(1e7);
             rounded->layer().setBorderColor(colors::black);
             return rounded;
         },
         90, 5},
        {"a border of infinite width",
         [] {
             auto bordered = box({10, 30, 40, 20});
             bordered->layer().setBorderWidth(infinity);
             bordered->layer().setBorderColor(colors::black);
             return bordered;
         },
         90, 5},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const auto root = std::make_shared<View>(Rect{0, 0, 100, 100});
        root->setBackgroundColor(colors::white);
        root->addSubview(each.make());
        const auto reference = std::make_shared<View>(Rect{70, 70, 20, 20});
        reference->setBackgroundColor(colors::red);
        root->addSubview(reference);
        for (const double scale : {1.0, 2.0}) {
            const auto picture = Renderer::render(*root, scale);
            ASSERT_TRUE(picture.has_value());
            const auto at = [&](int x, int y) { return picture->pixelColor(int(x * scale), int(y * scale)); };
            EXPECT_EQ(at(80, 80), colors::red) << "the rest of the frame is drawn, at scale " << scale;
            EXPECT_EQ(at(each.probeX, each.probeY), colors::white) << "no strip, at scale " << scale;
        }
    }
}

} // namespace
} // namespace platform::ui
