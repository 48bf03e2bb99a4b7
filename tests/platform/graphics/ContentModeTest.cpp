#include "platform/graphics/ContentMode.h"

#include <gtest/gtest.h>

namespace platform::graphics {
namespace {

TEST(ContentModeTest, PlacesContentInBounds) {
    const Rect bounds{10, 20, 100, 50};
    const Size content{20, 10};
    struct Case {
        ContentMode mode;
        Rect expected;
    };
    const Case cases[] = {
        {ContentMode::scaleToFill, bounds},
        {ContentMode::redraw, bounds},
        {ContentMode::scaleAspectFit, {10, 20, 100, 50}},
        {ContentMode::center, {50, 40, 20, 10}},
        {ContentMode::top, {50, 20, 20, 10}},
        {ContentMode::bottom, {50, 60, 20, 10}},
        {ContentMode::left, {10, 40, 20, 10}},
        {ContentMode::right, {90, 40, 20, 10}},
        {ContentMode::topLeft, {10, 20, 20, 10}},
        {ContentMode::topRight, {90, 20, 20, 10}},
        {ContentMode::bottomLeft, {10, 60, 20, 10}},
        {ContentMode::bottomRight, {90, 60, 20, 10}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(contentRect(test.mode, content, bounds), test.expected) << static_cast<int>(test.mode);
    }
    const Size tall{10, 50};
    EXPECT_EQ(contentRect(ContentMode::scaleAspectFit, tall, bounds), Rect(55, 20, 10, 50));
    EXPECT_EQ(contentRect(ContentMode::scaleAspectFill, tall, bounds), Rect(10, -205, 100, 500));
    EXPECT_EQ(contentRect(ContentMode::center, Size{0, 0}, bounds), bounds);
}

} // namespace
} // namespace platform::graphics
