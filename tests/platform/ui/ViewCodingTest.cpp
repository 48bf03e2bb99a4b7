/*
 * Checks that views survive keyed archiving and that archives with unusable geometry are refused.
 * The first test sends a small view tree through KeyedArchiver and KeyedUnarchiver, then compares
 * properties and rendered pixels. The second writes archives by hand, as preferences dictionaries
 * turned to bytes, to hold values that a decoder must reject. Both decode with the same list of
 * allowed classes.
 */
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"
#include "platform/core/PreferencesFile.h"
#include "platform/graphics/Font.h"
#include "platform/ui/rendering/Renderer.h"
#include "platform/ui/views/TextView.h"
#include "platform/ui/views/View.h"
#include "tests/support/FreshHomeTest.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace platform::ui {
namespace {

using graphics::AffineTransform;
using graphics::Color;
using graphics::Rect;

// The classes the unarchiver may create, each under the name an archive gives in its "$class"
// entry. A view type added to the tree below needs an entry here too.
KeyedClasses viewClasses() {
    KeyedClasses classes;
    classes.allow<View>("View").allow<TextView>("TextView");
    return classes;
}

class ViewCodingTest : public testsupport::FreshHomeTest {};

TEST_F(ViewCodingTest, AViewTreeComesBackLookingTheSame) {
    auto container = std::make_shared<View>(Rect{0, 0, 200, 160});
    container->setBackgroundColor(Color{0.9, 0.9, 0.8, 1});
    auto box = std::make_shared<View>(Rect{20, 30, 60, 40});
    box->setBackgroundColor(Color{1, 0, 0, 0.5});
    // A turned view's frame is only the box around it, so the transform has to be archived in its
    // own right.
    box->setTransform(AffineTransform::rotation(0.4).concat(AffineTransform::scale(1.5, 1.5)));
    box->setTag(7);
    box->setAccessibilityIdentifier("box");
    box->layer().setCornerRadius(6);
    box->layer().setBorderWidth(2);
    box->layer().setBorderColor(Color{0, 0, 1, 1});
    box->setUserInteractionEnabled(false);
    auto text = std::make_shared<TextView>(Rect{10, 90, 180, 60});
    text->setText("Hello there");
    text->setFont(graphics::Font::boldSystemFont(20));
    text->setTextColor(Color{0, 0.5, 0, 1});
    text->setTextAlignment(graphics::TextAlignment::center);
    auto hidden = std::make_shared<View>(Rect{0, 0, 10, 10});
    hidden->setHidden(true);
    container->addSubview(box);
    container->addSubview(text);
    container->addSubview(hidden);

    const auto restored =
        KeyedUnarchiver::unarchivedObject(KeyedArchiver::archivedData(*container), viewClasses());
    ASSERT_TRUE(restored) << restored.error().message();
    const auto copy = std::dynamic_pointer_cast<View>(*restored);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->subviews().size(), 3U);
    // Subviews come back in the order they were added: box, text, hidden.
    const auto& copiedBox = *copy->subviews()[0];
    EXPECT_EQ(copiedBox.transform(), box->transform());
    EXPECT_EQ(copiedBox.tag(), 7);
    EXPECT_EQ(copiedBox.accessibilityIdentifier(), "box");
    EXPECT_FALSE(copiedBox.isUserInteractionEnabled());
    const auto copiedText = std::dynamic_pointer_cast<TextView>(copy->subviews()[1]);
    ASSERT_NE(copiedText, nullptr);
    EXPECT_EQ(copiedText->text(), "Hello there");
    EXPECT_EQ(copiedText->font(), text->font());
    EXPECT_TRUE(copy->subviews()[2]->isHidden());

    // Comparing pixels covers what is not checked one by one above, such as the corner radius,
    // border, colours and text alignment. Both trees are drawn at the same scale of 2, so the
    // buffers can match exactly.
    const auto before = Renderer::render(*container, 2);
    const auto after = Renderer::render(*copy, 2);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(before->premultipliedPixels(), after->premultipliedPixels());
}

TEST_F(ViewCodingTest, UnusableGeometryRefusesTheArchive) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double huge = View::kMaxArchivedCoordinate * 10;
    struct Case {
        const char* key;
        PropertyList::Array values;
    };
    // In turn: a width that is not a number, three numbers where a rectangle needs four, a centre
    // ten times past the coordinate limit, an infinite transform entry, and a string where a
    // number belongs.
    const std::vector<Case> cases = {
        {"UIBounds", {0.0, 0.0, nan, 10.0}},
        {"UIBounds", {0.0, 0.0, 10.0}},
        {"UICenter", {huge, 0.0}},
        {"UITransform", {1.0, 0.0, 0.0, std::numeric_limits<double>::infinity(), 0.0, 0.0}},
        {"UITransform", {"a", 0.0, 0.0, 1.0, 0.0, 0.0}},
    };
    for (const Case& bad : cases) {
        // The root holds just its class and the one bad key, written directly so that no view has
        // to accept the value first.
        const PropertyList::Dictionary root = {{"$class", "View"}, {bad.key, bad.values}};
        const PropertyList::Dictionary archive = {
            {"$archiver", "HarrowmereKeyedArchive"}, {"$version", 1}, {"$root", root}};
        const std::string text = encodePreferences(archive);
        EXPECT_FALSE(KeyedUnarchiver::unarchivedObject(Data(text.begin(), text.end()), viewClasses()))
            << bad.key;
    }
}

} // namespace
} // namespace platform::ui
