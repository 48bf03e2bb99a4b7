#include "platform/core/Numbers.h"

#include "platform/core/Locale.h"
#include "platform/core/LocaleNumber.h"
#include "platform/core/Settings.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

struct ReadCase {
    std::string_view text;
    std::optional<double> value;
};

TEST(NumbersTest, DecimalNumberNeedsTheWholeTextInTheCLocale) {
    const ReadCase cases[] = {
        {"12", 12},
        {"-0.5", -0.5},
        {"+3", 3},
        {"1e3", 1000},
        {"1.0", 1},
        {"1e0", 1},
        {".5", 0.5},
        {"5.", 5},
        {"0x10", 16},
        {"0x1p-1", 0.5},
        {"1.01", 1.01},
        {"", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"1\n", std::nullopt},
        {"1,5", std::nullopt},
        {"12px", std::nullopt},
        {"one", std::nullopt},
        {"1e", std::nullopt},
        {"--1", std::nullopt},
        {"\xEF\xBC\x91", std::nullopt}, // a full-width 1
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(platform::decimalNumber(c.text), c.value);
    }
    EXPECT_EQ(platform::decimalNumber("inf"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(platform::decimalNumber("-Infinity"), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(platform::decimalNumber("NaN").value_or(0)));
    EXPECT_EQ(platform::decimalNumber(std::string_view("1\0", 2)), std::nullopt);
}

TEST(NumbersTest, LeadingDecimalNumberSkipsBlanksAndIgnoresTheRest) {
    const ReadCase cases[] = {
        {"0.5abc", 0.5}, {"  15", 15},  {"\t\n-2.5e1x", -25}, {"3e", 3},  {"3e+", 3},
        {"7.", 7},       {".25", 0.25}, {"abc", 0},           {"", 0},    {"-", 0},
        {".", 0},        {"0x10", 0},   {"1,5", 1},           {"inf", 0}, {"+4", 4},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(platform::leadingDecimalNumber(c.text), c.value);
    }
}

TEST(NumbersTest, WholeNumberIsASignAndDigitsWithinSixtyFourBits) {
    struct Case {
        std::string_view text;
        std::optional<std::int64_t> value;
    };
    const Case cases[] = {
        {"17", 17},
        {"+5", 5},
        {"-5", -5},
        {"-0", 0},
        {"007", 7},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"+-5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"5.0", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(platform::wholeNumber(c.text), c.value);
    }
}

TEST(NumbersTest, LocaleNumberReadsInTheLocaleSetting) {
    EXPECT_EQ(platform::localeNumber("12.5"), 12.5);
    EXPECT_EQ(platform::localeNumber("-3"), -3);
    EXPECT_EQ(platform::localeNumber("abc"), std::nullopt);
    EXPECT_EQ(platform::localeNumber("12abc"), std::nullopt);
    EXPECT_EQ(platform::localeNumber(""), std::nullopt);
    EXPECT_EQ(platform::localeNumber("1\xFF"), std::nullopt);

    platform::Settings::shared().override(platform::localeSetting, "de_DE");
    EXPECT_EQ(platform::localeNumber("12,5"), 12.5);
    EXPECT_NE(platform::localeNumber("12.5"), 12.5);
}

TEST(NumbersTest, NumberTextIsPercentFifteenGWithAPointZero) {
    struct Case {
        double value;
        std::string_view text;
    };
    const Case cases[] = {
        {3, "3.0"},
        {2.5, "2.5"},
        {0.1 + 0.2, "0.3"},
        {-0.0, "-0.0"},
        {40, "40.0"},
        {-3.7038, "-3.7038"},
        {0.00001, "1e-05"},
        {1e14, "100000000000000.0"},
        {1e15, "1e+15"},
        {1e20, "1e+20"},
        {1234567890123456789.0, "1.23456789012346e+18"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "nan"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(platform::numberText(c.value), c.text);
    }
}

} // namespace
