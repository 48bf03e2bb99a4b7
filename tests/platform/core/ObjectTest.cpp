#include "platform/core/Object.h"

#include "platform/core/ConsoleLog.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <regex>
#include <string>

namespace harrowmere::nested {

class VelkSample : public platform::Object {};

template <class T> class Holder : public platform::Object {};

} // namespace harrowmere::nested

namespace {

using harrowmere::nested::Holder;
using harrowmere::nested::VelkSample;

std::string addressOf(const void* pointer) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", pointer);
    return text;
}

TEST(ObjectTest, ClassNameIsTheDynamicTypeWithoutNamespaces) {
    VelkSample sample;
    const platform::Object& object = sample;
    EXPECT_EQ(object.className(), "VelkSample");
    EXPECT_EQ(Holder<VelkSample>().className(), "Holder<harrowmere::nested::VelkSample>");
}

TEST(ObjectTest, DescriptionGivesClassNameAndHexAddress) {
    VelkSample sample;
    EXPECT_EQ(sample.description(), "<VelkSample: " + addressOf(&sample) + ">");
    EXPECT_TRUE(std::regex_match(sample.description(), std::regex("<VelkSample: 0x[0-9a-f]+>")));
}

TEST(ConsoleLogTest, ErrorLineJoinsDescriptionFunctionLineAndMessageAsGiven) {
    VelkSample sample;
    platform::ConsoleCapture capture;

    platform::logErrorAtLine(sample, "checkJSON(screens:completion:)", 42, " message");
    platform::logErrorAtLine("<Free>", "load()", 7, "no blank");

    const std::string expected = "<VelkSample: " + addressOf(&sample) +
                                 "> Error Function 'checkJSON(screens:completion:)' Line: 42 message";
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{expected, "<Free> Error Function 'load()' Line: 7no blank"}));
}

TEST(ConsoleLogTest, ErrorLineDefaultsToTheCallersLine) {
    VelkSample sample;
    platform::ConsoleCapture capture;

    const int line = __LINE__ + 1;
    platform::logError(sample, "f()", " m");

    EXPECT_TRUE(capture.contains("' Line: " + std::to_string(line) + " m"));
}

TEST(ConsoleLogTest, CaptureSeesOnlyLinesPrintedWhileItLives) {
    platform::consoleLine("before");
    platform::ConsoleCapture outer;
    {
        platform::ConsoleCapture inner;
        platform::consoleLine("both");
        EXPECT_EQ(inner.lines(), std::vector<std::string>{"both"});
    }
    platform::consoleLine("after");
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"both", "after"}));
    EXPECT_FALSE(outer.contains("before"));
}

} // namespace
