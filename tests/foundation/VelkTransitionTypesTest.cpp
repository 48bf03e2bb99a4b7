#include "foundation/VelkTransitionTypes.h"

#include <gtest/gtest.h>
#include <string>

namespace harrowmere {
namespace {

TEST(VelkTransitionTypesTest, EachRawTextNamesItsCaseInDeclarationOrder) {
    const char* const names[] = {"normal", "none", "fade", "curl", "grow", "slideUp", "slideDown", "flip"};
    for (int index = 0; index < 8; ++index) {
        SCOPED_TRACE(names[index]);
        const auto type = velkTransitionTypeFromRawValue(names[index]);
        ASSERT_TRUE(type.has_value());
        EXPECT_EQ(static_cast<int>(*type), index);
        EXPECT_EQ(rawValue(*type), names[index]);
    }
}

TEST(VelkTransitionTypesTest, OnlyTheExactTextMatches) {
    for (const std::string text : {"", "Fade", "FADE", " fade", "fade ", "slideup", "slide_up", "curl\n"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(velkTransitionTypeFromRawValue(text).has_value());
    }
}

} // namespace
} // namespace harrowmere
