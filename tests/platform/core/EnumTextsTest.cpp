#include "platform/core/EnumTexts.h"

#include <gtest/gtest.h>

namespace {

enum class Weather { sunny, rainy, foggy };

constexpr platform::EnumText<Weather> weatherNames[] = {
    {Weather::sunny, "clear-day"},
    {Weather::sunny, "clear-night"},
    {Weather::rainy, "rain"},
};

// A case's first entry is its text; later entries are further texts that read back as it.
TEST(EnumTextsTest, ReadsBothWaysWithAliasesReadingBackToTheirCase) {
    static_assert(platform::textOf(weatherNames, Weather::rainy) == "rain");
    EXPECT_EQ(platform::textOf(weatherNames, Weather::sunny), "clear-day");
    EXPECT_EQ(platform::valueOf(weatherNames, "clear-day"), Weather::sunny);
    EXPECT_EQ(platform::valueOf(weatherNames, "clear-night"), Weather::sunny);
    EXPECT_EQ(platform::valueOf(weatherNames, "rain"), Weather::rainy);
}

TEST(EnumTextsTest, MatchesExactlyAndLeavesOutWhatTheTableLacks) {
    EXPECT_EQ(platform::textOf(weatherNames, Weather::foggy), "");
    for (const std::string_view text : {"", "Rain", "rain ", " rain", "rai", "rainy"}) {
        EXPECT_EQ(platform::valueOf(weatherNames, text), std::nullopt) << '"' << text << '"';
    }
}

} // namespace
