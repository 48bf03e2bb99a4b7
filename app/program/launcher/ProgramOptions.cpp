/*
 * Turns the command line into the options of a run, a request for help or a one-line mistake. One
 * table of options drives both the parser, which looks names up in it, and the help text, which
 * prints its rows, so the two cannot drift apart in names. A setter that refuses a value answers
 * the tail of a sentence, and the parser puts the option's name before it. Parsing goes from left
 * to right and stops at the first mistake or request for help.
 */
#include "app/program/launcher/ProgramOptions.h"

#include "app/program/launcher/NumberArgument.h"
#include "platform/core/Numbers.h"
#include "platform/core/Result.h"
#include "platform/ui/application/Screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>

namespace harrowmere::program {
namespace {

// Applies an option's value; fails with the message when the value will not do.
using ValueSetter = std::function<platform::Result<void>(ProgramOptions&, std::string_view)>;
using FlagSetter = std::function<void(ProgramOptions&)>;

// A filled `setFlag` tells the parser that the option takes no value. `valueName` is used in the
// help and in the message for a missing value. The string views point to literals, which outlive
// the table.
struct OptionSpec {
    std::string_view name;
    std::string_view valueName;
    std::string_view help;
    ValueSetter setValue;
    FlagSetter setFlag;
};

// The largest picture of the screen that the program draws, in pixels a side.
constexpr double largestScreenPixels = 8192;

// The scale is cut off first, so that the rest is just the size: 375x667@2 gives scale 2, then
// width 375 and height 667. Without '@' the scale stays unset. A zero passes here and is refused
// by setScreen, once the pixels are known.
std::optional<ScreenGeometry> parseScreenGeometry(std::string_view text) {
    // Anything past the pixel bound is refused below; these only keep the product finite.
    constexpr double largestPoints = 1e6;
    constexpr double largestScale = 1e3;
    ScreenGeometry geometry;
    const auto at = text.find('@');
    if (at != std::string_view::npos) {
        geometry.scale = numberArgument(text.substr(at + 1), 0, largestScale);
        if (!geometry.scale) {
            return std::nullopt;
        }
        text = text.substr(0, at);
    }
    const auto by = text.find('x');
    if (by == std::string_view::npos) {
        return std::nullopt;
    }
    const auto width = numberArgument(text.substr(0, by), 0, largestPoints);
    const auto height = numberArgument(text.substr(by + 1), 0, largestPoints);
    if (!width || !height) {
        return std::nullopt;
    }
    geometry.width = *width;
    geometry.height = *height;
    return geometry;
}

// A screen that would draw no pixel, or more than the program draws, is refused.
platform::Result<void> setScreen(ProgramOptions& options, std::string_view text) {
    const auto geometry = parseScreenGeometry(text);
    if (!geometry) {
        return platform::Error{"must look like 375x667@2"};
    }
    // The limits hold for pixels and not for points: 375x667@2 makes 750 by 1334, while 4097x10@2
    // would be 8194 wide and is refused.
    const double scale = geometry->scale.value_or(platform::ui::Screen::defaultScale);
    // Rounded before the comparison with 1, so a side of 0.5 pixels counts as one pixel and a side
    // of 0.4 as none.
    const double pixelsWide = std::round(geometry->width * scale);
    const double pixelsHigh = std::round(geometry->height * scale);
    if (pixelsWide < 1 || pixelsHigh < 1) {
        return platform::Error{"'" + std::string(text) + "' is less than a pixel a side"};
    }
    if (pixelsWide > largestScreenPixels || pixelsHigh > largestScreenPixels) {
        return platform::Error{"'" + std::string(text) + "' is more than " +
                               platform::numberText(largestScreenPixels) + " pixels a side"};
    }
    // Stored as parsed: a scale that was not given stays unset, and the default above serves only
    // the check.
    options.screen = geometry;
    return {};
}

// Latitude comes first, up to 90 degrees either way, then longitude, up to 180. The split is at
// the first comma, so 51.5,-0.12 gives 51.5 and -0.12; 100,20 is refused because 100 is no
// latitude.
bool isCoordinatePair(std::string_view text) {
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) {
        return false;
    }
    return numberArgument(text.substr(0, comma), -90, 90) &&
           numberArgument(text.substr(comma + 1), -180, 180);
}

// An empty value, as in `--home=`, is refused and leaves the field as it was, so a field that is
// set holds a text that is not empty.
platform::Result<void> setText(std::optional<std::string>& field, std::string_view value) {
    if (value.empty()) {
        return platform::Error{"needs a value"};
    }
    field = std::string(value);
    return {};
}

// Pictures that the window and the navigation of every run draw from the bundle: a folder
// without them is not the program's bundle.
constexpr std::array<std::string_view, 3> shippedResources{"backButtonios@2x.png",
                                                           "closeNotificationBanner@2x.png", "record@2x.png"};

platform::Result<void> setBundle(ProgramOptions& options, std::string_view value) {
    std::error_code error;
    const std::filesystem::path folder(value);
    // The overloads that take an error code answer false for a path that cannot be examined, where
    // the others would throw out of the parser.
    if (value.empty() || !std::filesystem::is_directory(folder, error)) {
        return platform::Error{"needs a folder, and '" + std::string(value) + "' is none"};
    }
    // The first picture that is missing ends the check and is the one named in the message.
    for (const auto name : shippedResources) {
        if (!std::filesystem::is_regular_file(folder / name, error)) {
            return platform::Error{"'" + std::string(value) + "' lacks the program's own " +
                                   std::string(name)};
        }
    }
    options.bundle = std::string(value);
    return {};
}

// Built on the first call and then shared. The help lists the rows in this order. The count in the
// type has to follow the rows: too small does not compile, and too large leaves blank rows that
// the help would print as a bare "--".
const std::array<OptionSpec, 17>& optionSpecs() {
    static const std::array<OptionSpec, 17> specs{{
        {"data-url",
         "URL",
         "the configuration data URL (default: the built-in one)",
         [](ProgramOptions& options, std::string_view value) { return setText(options.dataUrl, value); },
         {}},
        {"home",
         "DIR",
         "the application's home folder",
         [](ProgramOptions& options, std::string_view value) { return setText(options.home, value); },
         {}},
        {"bundle", "DIR", "the bundle of resources (default: resources/ beside the program)", setBundle, {}},
        {"device",
         "phone|tablet",
         "the device to be (default: phone)",
         [](ProgramOptions& options, std::string_view value) -> platform::Result<void> {
             // Compared exactly, so "Tablet" is refused.
             if (value != "phone" && value != "tablet") {
                 return platform::Error{"must be phone or tablet"};
             }
             options.device = std::string(value);
             return {};
         },
         {}},
        {"screen",
         "WxH[@SCALE]",
         "the screen in points (default: 375x667@2, tablet 768x1024@2)",
         setScreen,
         {}},
        {"offline",
         "",
         "reachability answers offline (loopback HTTP still works)",
         {},
         [](ProgramOptions& options) { options.offline = true; }},
        {"location",
         "LAT,LON",
         "the device's location",
         [](ProgramOptions& options, std::string_view value) -> platform::Result<void> {
             if (!isCoordinatePair(value)) {
                 return platform::Error{"must look like 51.5,-0.12"};
             }
             options.location = std::string(value);
             return {};
         },
         {}},
        {"locale",
         "NAME",
         "the locale (default: en_US)",
         [](ProgramOptions& options, std::string_view value) { return setText(options.locale, value); },
         {}},
        {"headless",
         "",
         "run without a window (the default without a display)",
         {},
         [](ProgramOptions& options) { options.display = DisplayMode::headless; }},
        {"window",
         "",
         "show a window (the default with a display)",
         {},
         [](ProgramOptions& options) { options.display = DisplayMode::window; }},
        {"script",
         "FILE",
         "run the script in FILE (- for standard input)",
         [](ProgramOptions& options, std::string_view value) { return setText(options.script, value); },
         {}},
        {"run-for",
         "SECONDS",
         "run for so many seconds",
         [](ProgramOptions& options, std::string_view value) -> platform::Result<void> {
             options.runForSeconds = numberArgument(value, 0, longestSeconds);
             // The range of numberArgument includes its lower end, so zero has to be refused
             // separately. The upper end is 365 days, or 31536000 seconds, and is itself accepted.
             if (!options.runForSeconds || *options.runForSeconds == 0) {
                 return platform::Error{"needs a number of seconds above 0 and up to a year"};
             }
             return {};
         },
         {}},
        {"quit-when-loaded",
         "",
         "exit as soon as the root interface is in and laid out",
         {},
         [](ProgramOptions& options) { options.quitWhenLoaded = true; }},
        {"snapshot",
         "FILE.png",
         "write a picture of the window when the program ends",
         [](ProgramOptions& options, std::string_view value) { return setText(options.snapshot, value); },
         {}},
        {"dump",
         "FILE",
         "write the view tree when the program ends (- for standard output)",
         [](ProgramOptions& options, std::string_view value) { return setText(options.dump, value); },
         {}},
        {"demo",
         "",
         "serve the bundled demo app on loopback and run it",
         {},
         [](ProgramOptions& options) { options.demo = true; }},
        {"help", "", "show this help", {}, {}},
    }};
    return specs;
}

// Callers give only the middle of the line: "--device must be phone or tablet" becomes
// "harrowmere: --device must be phone or tablet (see --help)".
UsageError usageError(std::string message) {
    return {"harrowmere: " + std::move(message) + " (see --help)"};
}

} // namespace

ParsedCommandLine parseCommandLine(std::span<const std::string_view> arguments) {
    ProgramOptions options;
    // An option given twice overwrites its earlier value, so the last one wins. The same goes for
    // --headless after --window, as both set one field.
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        // Seen only where an option is expected: in `--home --help` the second word is the value
        // of the first. A mistake further left is reported before this is reached.
        if (argument == "-h" || argument == "--help") {
            return HelpRequested{};
        }
        // No argument stands without an option, so stray words, single-dash options other than -h
        // and a bare "--" all end here.
        if (!argument.starts_with("--") || argument.size() == 2) {
            return usageError("unexpected argument '" + std::string(argument) + "'");
        }
        // The first '=' splits, so a URL with another '=' in it stays whole. Its position counts
        // the two dashes, hence the 2 taken off below: in `--home=/tmp` it is at 6, and the name
        // is the 4 characters from position 2.
        const auto equals = argument.find('=');
        const std::string_view name =
            argument.substr(2, equals == std::string_view::npos ? argument.npos : equals - 2);
        const auto& specs = optionSpecs();
        // The whole name has to match; a shortened one such as --snap is unknown.
        const auto spec = std::ranges::find(specs, name, &OptionSpec::name);
        if (spec == specs.end()) {
            return usageError("unknown option '--" + std::string(name) + "'");
        }
        if (spec->setFlag) {
            if (equals != std::string_view::npos) {
                return usageError("--" + std::string(name) + " takes no value");
            }
            spec->setFlag(options);
            continue;
        }
        std::string_view value;
        if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        } else if (index + 1 < arguments.size()) {
            // Takes the next argument whatever it looks like, which lets "-" and "-33.9,151.2"
            // through as values. It also means that `--home --offline` sets the home to
            // "--offline". Advancing the index keeps the loop from reading the value as an option.
            value = arguments[++index];
        } else {
            return usageError("--" + std::string(name) + " needs " + std::string(spec->valueName));
        }
        // The setter's message has no subject of its own; the option's name before it completes
        // the sentence.
        if (const platform::Result<void> set = spec->setValue(options, value); !set) {
            return usageError("--" + std::string(name) + " " + set.error().message());
        }
    }
    return options;
}

std::string helpText() {
    std::string text = "usage: harrowmere [OPTION]...\n"
                       "Runs a configured app: downloads its configuration and shows its screens.\n\n";
    for (const auto& spec : optionSpecs()) {
        std::string left = "  --" + std::string(spec.name);
        if (!spec.valueName.empty()) {
            left += " " + std::string(spec.valueName);
        }
        // Fills the left column to 26 characters, so "  --home DIR", 12 long, gets 14 spaces. A
        // left part of more than 24 would push its help text to the right but still keep two
        // spaces before it.
        left.resize(std::max<std::size_t>(left.size() + 2, 26), ' ');
        text += left + std::string(spec.help) + "\n";
    }
    // The numbers are written out here, so a change to ExitCode has to be made in this text too.
    text += "\nExit status: 0 done, 1 a script expectation failed or its target was not found,\n"
            "2 usage error, 3 the configuration never loaded, 4 a --snapshot or --dump was not written.\n";
    return text;
}

} // namespace harrowmere::program
