#include "platform/core/ClassRegistry.h"

#include <gtest/gtest.h>

namespace {

using platform::ClassRegistry;
using platform::isKindOf;

class TeskAction : public platform::Object {};
class TeskOpenURL : public TeskAction {};
class VelkScreen : public platform::Object {};

TEST(ClassRegistryTest, MakesByPlainAndModuleQualifiedNames) {
    ClassRegistry registry;
    registry.registerClass<TeskOpenURL>("TeskOpenURL");
    registry.registerClass<TeskOpenURL>("Harrowmere.TeskOpenURL");

    for (const char* name : {"TeskOpenURL", "Harrowmere.TeskOpenURL"}) {
        SCOPED_TRACE(name);
        auto made = registry.make(name);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->className(), "TeskOpenURL");
    }
    EXPECT_NE(registry.make("TeskOpenURL"), registry.make("TeskOpenURL"));
    EXPECT_EQ(registry.names(), (std::vector<std::string>{"Harrowmere.TeskOpenURL", "TeskOpenURL"}));
}

TEST(ClassRegistryTest, UnknownNameMakesNothing) {
    ClassRegistry registry;
    registry.registerClass<TeskOpenURL>("TeskOpenURL");

    for (const char* name : {"", "TeskOpenUrl", "Harrowmere.", "Other.TeskOpenURL"}) {
        EXPECT_EQ(registry.make(name), nullptr) << name;
        EXPECT_FALSE(registry.isRegistered(name)) << name;
    }
}

TEST(ClassRegistryTest, KindOfFollowsTheClassChain) {
    ClassRegistry registry;
    registry.registerClass<TeskOpenURL>("TeskOpenURL");
    registry.registerClass<VelkScreen>("VelkScreen");

    EXPECT_NE(registry.makeKindOf<TeskAction>("TeskOpenURL"), nullptr);
    EXPECT_EQ(registry.makeKindOf<TeskAction>("VelkScreen"), nullptr);
    EXPECT_EQ(registry.makeKindOf<TeskAction>("Missing"), nullptr);

    const std::shared_ptr<const platform::Object> action = registry.make("TeskOpenURL");
    EXPECT_TRUE(isKindOf<TeskAction>(action));
    EXPECT_TRUE(isKindOf<TeskOpenURL>(*action));
    EXPECT_FALSE(isKindOf<VelkScreen>(action));
    EXPECT_FALSE(isKindOf<TeskAction>(std::shared_ptr<const platform::Object>()));
}

TEST(ClassRegistryTest, RegisteringANameAgainReplacesItsFactory) {
    ClassRegistry registry;
    registry.registerClass<VelkScreen>("Screen");
    registry.registerClass<TeskOpenURL>("Screen");
    EXPECT_EQ(registry.make("Screen")->className(), "TeskOpenURL");
}

} // namespace
