#include "platform/core/Settings.h"

#include "platform/core/AppHome.h"
#include "platform/core/ConsoleLog.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

using platform::Setting;
using platform::Settings;

class SettingsTest : public ::testing::Test {
protected:
    void TearDown() override { ::unsetenv("HARROWMERE_SAMPLE_HOST"); }
};

TEST_F(SettingsTest, OverrideBeatsEnvironmentWhichBeatsDefault) {
    struct Case {
        std::optional<std::string> environment;
        std::optional<std::string> override;
        std::string expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, "default.example"}, {"env.example", std::nullopt, "env.example"},
        {std::nullopt, "flag.example", "flag.example"},  {"env.example", "flag.example", "flag.example"},
        {"", std::nullopt, "default.example"},           {"env.example", "", ""},
    };
    const Setting host{"sample.host", "default.example"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Settings::shared().clearOverrides();
        ::unsetenv("HARROWMERE_SAMPLE_HOST");
        if (c.environment) {
            ::setenv("HARROWMERE_SAMPLE_HOST", c.environment->c_str(), 1);
        }
        if (c.override) {
            Settings::shared().override(host, *c.override);
        }
        EXPECT_EQ(Settings::shared().value(host), c.expected);
        EXPECT_EQ(Settings::shared().explicitValue(host).has_value(), c.expected != "default.example");
    }
}

TEST_F(SettingsTest, EnvironmentNameIsUpperCaseWithUnderscores) {
    EXPECT_EQ(Settings::environmentName("ads.interstitial-id"), "HARROWMERE_ADS_INTERSTITIAL_ID");
    EXPECT_EQ(Settings::environmentName("home"), "HARROWMERE_HOME");
}

TEST_F(SettingsTest, SecretValueIsNeverPrinted) {
    platform::ConsoleCapture capture;
    const Setting key{"sample.key", "built-in-secret", true};
    Settings::shared().override(key, "flag-secret");

    EXPECT_EQ(Settings::shared().value(key), "flag-secret");
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(SettingsTest, HomeRootComesFromTheHomeSettingUnlessSetExplicitly) {
    platform::AppHome::shared().setRoot({});
    Settings::shared().override(platform::homeSetting, "/tmp/harrowmere-settings-home");
    EXPECT_EQ(platform::AppHome::shared().root(), "/tmp/harrowmere-settings-home");

    platform::AppHome::shared().setRoot("/tmp/harrowmere-explicit-home");
    EXPECT_EQ(platform::AppHome::shared().root(), "/tmp/harrowmere-explicit-home");
    platform::AppHome::shared().setRoot({});
}

} // namespace
