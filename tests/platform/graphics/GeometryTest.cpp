#include "platform/graphics/Geometry.h"

#include <gtest/gtest.h>
#include <numbers>

namespace platform::graphics {
namespace {

void expectNear(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

void expectNear(const Rect& actual, const Rect& expected) {
    expectNear(actual.origin, expected.origin);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

TEST(RectTest, EdgesOfANegativeSizeAreThoseOfTheStandardizedRect) {
    const Rect rect{10, 20, -4, -6};
    EXPECT_EQ(rect.minX(), 6);
    EXPECT_EQ(rect.maxX(), 10);
    EXPECT_EQ(rect.minY(), 14);
    EXPECT_EQ(rect.maxY(), 20);
    EXPECT_EQ(rect.midX(), 8);
    EXPECT_EQ(rect.standardized(), Rect(6, 14, 4, 6));
}

TEST(RectTest, ContainsIsHalfOpenOnTheFarEdges) {
    const Rect rect{0, 0, 10, 10};
    EXPECT_TRUE(rect.contains(Point{0, 0}));
    EXPECT_TRUE(rect.contains(Point{9.99, 5}));
    EXPECT_FALSE(rect.contains(Point{10, 5}));
    EXPECT_FALSE(rect.contains(Point{5, -0.01}));
    EXPECT_TRUE(rect.contains(Rect(2, 2, 8, 8)));
    EXPECT_FALSE(rect.contains(Rect(2, 2, 9, 8)));
}

TEST(RectTest, IntersectionUnionAndInsets) {
    const Rect a{0, 0, 10, 10};
    EXPECT_EQ(a.intersection(Rect(5, 5, 10, 10)), Rect(5, 5, 5, 5));
    EXPECT_FALSE(a.intersection(Rect(10, 0, 5, 5)).has_value()) << "touching edges share no area";
    EXPECT_FALSE(a.intersects(Rect(20, 20, 1, 1)));
    EXPECT_TRUE(a.intersects(Rect(-1, -1, 2, 2)));

    EXPECT_EQ(a.unionWith(Rect(20, -5, 5, 5)), Rect(0, -5, 25, 15));
    EXPECT_EQ(a.unionWith(Rect(100, 100, 0, 0)), a) << "an empty rect adds nothing";
    EXPECT_EQ(Rect().unionWith(a), a);

    EXPECT_EQ(a.insetBy(2, 3), Rect(2, 3, 6, 4));
    EXPECT_EQ(a.inset(EdgeInsets{1, 2, 3, 4}), Rect(2, 1, 4, 6));
    EXPECT_EQ(a.offsetBy(-3, 4), Rect(-3, 4, 10, 10));
    EXPECT_TRUE(Rect(3, 3, 0, 5).isEmpty());
}

struct TransformCase {
    const char* name;
    AffineTransform transform;
    Point input;
    Point expected;
};

TEST(AffineTransformTest, AppliesToPoints) {
    const double quarterTurn = std::numbers::pi / 2;
    const TransformCase cases[] = {
        {"identity", AffineTransform::identity(), {3, 4}, {3, 4}},
        {"translation", AffineTransform::translation(10, -2), {3, 4}, {13, 2}},
        {"scale", AffineTransform::scale(2, 3), {3, 4}, {6, 12}},
        {"quarter turn", AffineTransform::rotation(quarterTurn), {1, 0}, {0, 1}},
        {"scale then translate",
         AffineTransform::scale(2, 2).concat(AffineTransform::translation(1, 1)),
         {3, 4},
         {7, 9}},
        {"translate then scale",
         AffineTransform::translation(1, 1).concat(AffineTransform::scale(2, 2)),
         {3, 4},
         {8, 10}},
        {"translatedBy applies its translation first",
         AffineTransform::scale(2, 2).translatedBy(1, 1),
         {3, 4},
         {8, 10}},
        {"rotatedBy applies its rotation first",
         AffineTransform::translation(5, 0).rotatedBy(quarterTurn),
         {1, 0},
         {5, 1}},
        {"scaledBy applies its scale first",
         AffineTransform::translation(5, 0).scaledBy(3, 1),
         {1, 1},
         {8, 1}},
    };
    for (const TransformCase& test : cases) {
        SCOPED_TRACE(test.name);
        expectNear(test.transform.apply(test.input), test.expected);
    }
}

TEST(AffineTransformTest, InverseUndoesTheTransformAndSingularHasNone) {
    const AffineTransform transform = AffineTransform::rotation(0.7)
                                          .concat(AffineTransform::scale(2, 0.5))
                                          .concat(AffineTransform::translation(3, -8));
    const auto inverse = transform.inverted();
    ASSERT_TRUE(inverse.has_value());
    expectNear(inverse->apply(transform.apply(Point{12, -7})), Point{12, -7});
    expectNear(transform.concat(*inverse).apply(Point{1, 2}), Point{1, 2});

    EXPECT_FALSE(AffineTransform::scale(0, 1).inverted().has_value());
    EXPECT_FALSE((AffineTransform{1, 2, 2, 4, 0, 0}).inverted().has_value());
}

TEST(AffineTransformTest, SizesIgnoreTranslationAndRectsGiveTheirBoundingBox) {
    const AffineTransform moveAndScale =
        AffineTransform::scale(2, 3).concat(AffineTransform::translation(5, 5));
    EXPECT_EQ(moveAndScale.apply(Size{4, 1}), (Size{8, 3}));
    EXPECT_EQ(moveAndScale.apply(Rect(1, 1, 4, 1)), Rect(7, 8, 8, 3));

    const Rect turned = AffineTransform::rotation(std::numbers::pi / 4).apply(Rect(0, 0, 2, 2));
    const double diagonal = 2 * std::numbers::sqrt2;
    expectNear(turned, Rect(-diagonal / 2, 0, diagonal, diagonal));
}

TEST(AffineTransformTest, IsIdentity) {
    EXPECT_TRUE(AffineTransform::identity().isIdentity());
    EXPECT_TRUE(AffineTransform::translation(0, 0).isIdentity());
    EXPECT_FALSE(AffineTransform::translation(0, 1).isIdentity());
    EXPECT_FALSE(AffineTransform::rotation(0.1).isIdentity());
}

} // namespace
} // namespace platform::graphics
