/*
 * Checks parseCommandLine through the kind of result it returns: ProgramOptions for an accepted
 * line, HelpRequested when help is asked for, UsageError for a bad one. The tests pass literal
 * arguments through the small parse helper and take the expected alternative out of the result
 * before looking at its fields.
 */
#include "app/program/launcher/ProgramOptions.h"

#include <gtest/gtest.h>
#include <vector>

namespace harrowmere::program {
namespace {

// Takes a vector so that a test can pass a braced list. The views point into string literals,
// which outlive the call.
ParsedCommandLine parse(std::vector<std::string_view> arguments) {
    return parseCommandLine(arguments);
}

TEST(ProgramOptionsTest, ReadsEveryOptionInBothSpellings) {
    const std::string_view bundle = HARROWMERE_SOURCE_DIR "/resources";
    // A value follows its option as the next argument or after an equals sign, as with --home and
    // --dump. A lone "-" after --script has to be read as its value, not as another option.
    const auto parsed = parse({"--data-url",
                               "http://127.0.0.1:9/x",
                               "--home=/tmp/h",
                               "--bundle",
                               bundle,
                               "--device",
                               "tablet",
                               "--screen",
                               "320x480@3",
                               "--offline",
                               "--location",
                               "51.5,-0.12",
                               "--locale",
                               "fr_FR",
                               "--window",
                               "--script",
                               "-",
                               "--run-for",
                               "2.5",
                               "--quit-when-loaded",
                               "--snapshot",
                               "a.png",
                               "--dump=-",
                               "--demo"});
    // get_if gives null when the result holds another alternative, so the assertion must come
    // before the fields are read.
    const auto* options = std::get_if<ProgramOptions>(&parsed);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->dataUrl, "http://127.0.0.1:9/x");
    EXPECT_EQ(options->home, "/tmp/h");
    EXPECT_EQ(options->bundle, bundle);
    EXPECT_EQ(options->device, "tablet");
    // Asserted because the optional is dereferenced next: "320x480@3" splits into width 320,
    // height 480 and scale 3.
    ASSERT_TRUE(options->screen);
    EXPECT_EQ(options->screen->width, 320);
    EXPECT_EQ(options->screen->height, 480);
    EXPECT_EQ(options->screen->scale, 3);
    EXPECT_TRUE(options->offline);
    EXPECT_EQ(options->location, "51.5,-0.12");
    EXPECT_EQ(options->locale, "fr_FR");
    EXPECT_EQ(options->display, DisplayMode::window);
    EXPECT_EQ(options->script, "-");
    EXPECT_EQ(options->runForSeconds, 2.5);
    EXPECT_TRUE(options->quitWhenLoaded);
    EXPECT_EQ(options->snapshot, "a.png");
    EXPECT_EQ(options->dump, "-");
    EXPECT_TRUE(options->demo);
}

TEST(ProgramOptionsTest, NothingGivenLeavesTheDefaults) {
    const auto parsed = parse({});
    const auto* options = std::get_if<ProgramOptions>(&parsed);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->display, DisplayMode::automatic);
    EXPECT_FALSE(options->screen);
    EXPECT_FALSE(options->dataUrl);
}

TEST(ProgramOptionsTest, HelpNamesEveryOption) {
    // Help wins even after a valid option, and -h is accepted although other single-dash options
    // such as -x are errors.
    EXPECT_TRUE(std::holds_alternative<HelpRequested>(parse({"--offline", "--help"})));
    EXPECT_TRUE(std::holds_alternative<HelpRequested>(parse({"-h"})));
    const auto help = helpText();
    // This list is kept by hand, so a new option is checked only once its name is added here.
    for (const char* name : {"--data-url", "--home", "--bundle", "--device", "--screen", "--offline",
                             "--location", "--locale", "--headless", "--window", "--script", "--run-for",
                             "--quit-when-loaded", "--snapshot", "--dump", "--demo"}) {
        EXPECT_NE(help.find(name), std::string::npos) << name;
    }
}

TEST(ProgramOptionsTest, BadOptionsGiveOneLineThatNamesThem) {
    // The option at fault stands first in each case, because the last check looks for it in the
    // message. The tests folder exists yet is refused as a bundle, so existence alone is not
    // enough. The final two cases are a switch given a value and an option given an empty one.
    const std::vector<std::vector<std::string_view>> cases = {
        {"--bogus"},
        {"stray"},
        {"-x"},
        {"--data-url"},
        {"--device", "watch"},
        {"--screen", "375"},
        {"--screen", "0x667"},
        {"--screen", "375x667@"},
        {"--location", "91,0"},
        {"--location", "north"},
        {"--run-for", "-1"},
        {"--run-for", "soon"},
        {"--run-for", "0"},
        {"--run-for", "inf"},
        {"--run-for", "nan"},
        {"--run-for", "1e308"},
        // Sizes that draw nothing, or more than is drawn, and numbers that are none.
        {"--screen", "1e-10x667"},
        {"--screen", "375x667@1e-12"},
        {"--screen", "0.2x667"},
        {"--screen", "375x667@0"},
        {"--screen", "nanxnan"},
        {"--screen", "infx667"},
        {"--screen", "375x667@inf"},
        {"--screen", "1e308x667"},
        {"--screen", "100000x667"},
        {"--location", "nan,0"},
        {"--location", "0,inf"},
        {"--bundle", "/nonexistent"},
        {"--bundle", HARROWMERE_SOURCE_DIR "/tests"},
        {"--offline=yes"},
        {"--home="},
    };
    for (const auto& arguments : cases) {
        const auto parsed = parse(arguments);
        const auto* error = std::get_if<UsageError>(&parsed);
        ASSERT_NE(error, nullptr) << arguments.front();
        EXPECT_TRUE(error->message.starts_with("harrowmere: ")) << error->message;
        EXPECT_EQ(error->message.find('\n'), std::string::npos) << error->message;
        // Cuts the argument at its equals sign: "--offline=yes" is looked up as "--offline".
        // Without an equals sign find gives npos, and substr then keeps the whole argument.
        EXPECT_NE(error->message.find(arguments.front().substr(0, arguments.front().find('='))),
                  std::string::npos)
            << error->message;
    }
}

} // namespace
} // namespace harrowmere::program
