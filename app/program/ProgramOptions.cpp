#include "app/program/ProgramOptions.h"

#include "platform/core/Numbers.h"

#include <algorithm>
#include <array>
#include <functional>

namespace harrowmere::program {
namespace {

// Applies an option's value; answers the message when the value will not do.
using ValueSetter = std::function<std::optional<std::string>(ProgramOptions&, std::string_view)>;
using FlagSetter = std::function<void(ProgramOptions&)>;

struct OptionSpec {
    std::string_view name;
    std::string_view valueName;
    std::string_view help;
    ValueSetter setValue;
    FlagSetter setFlag;
};

std::optional<std::string> positiveNumber(std::string_view text, double& into) {
    const auto number = platform::decimalNumber(text);
    if (!number || *number <= 0) {
        return "needs a positive number";
    }
    into = *number;
    return std::nullopt;
}

std::optional<ScreenGeometry> screenGeometry(std::string_view text) {
    ScreenGeometry geometry;
    const auto at = text.find('@');
    if (at != std::string_view::npos) {
        double scale = 0;
        if (positiveNumber(text.substr(at + 1), scale)) {
            return std::nullopt;
        }
        geometry.scale = scale;
        text = text.substr(0, at);
    }
    const auto by = text.find('x');
    if (by == std::string_view::npos || positiveNumber(text.substr(0, by), geometry.width) ||
        positiveNumber(text.substr(by + 1), geometry.height)) {
        return std::nullopt;
    }
    return geometry;
}

bool isCoordinatePair(std::string_view text) {
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) {
        return false;
    }
    const auto latitude = platform::decimalNumber(text.substr(0, comma));
    const auto longitude = platform::decimalNumber(text.substr(comma + 1));
    return latitude && longitude && *latitude >= -90 && *latitude <= 90 && *longitude >= -180 &&
           *longitude <= 180;
}

std::optional<std::string> setText(std::optional<std::string>& field, std::string_view value) {
    if (value.empty()) {
        return "needs a value";
    }
    field = std::string(value);
    return std::nullopt;
}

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
        {"bundle",
         "DIR",
         "the bundle of resources (default: resources/ beside the program)",
         [](ProgramOptions& options, std::string_view value) { return setText(options.bundle, value); },
         {}},
        {"device",
         "phone|tablet",
         "the device to be (default: phone)",
         [](ProgramOptions& options, std::string_view value) -> std::optional<std::string> {
             if (value != "phone" && value != "tablet") {
                 return "must be phone or tablet";
             }
             options.device = std::string(value);
             return std::nullopt;
         },
         {}},
        {"screen",
         "WxH[@SCALE]",
         "the screen in points (default: 375x667@2, tablet 768x1024@2)",
         [](ProgramOptions& options, std::string_view value) -> std::optional<std::string> {
             options.screen = screenGeometry(value);
             return options.screen ? std::nullopt : std::optional<std::string>("must look like 375x667@2");
         },
         {}},
        {"offline",
         "",
         "reachability answers offline (loopback HTTP still works)",
         {},
         [](ProgramOptions& options) { options.offline = true; }},
        {"location",
         "LAT,LON",
         "the device's location",
         [](ProgramOptions& options, std::string_view value) -> std::optional<std::string> {
             if (!isCoordinatePair(value)) {
                 return "must look like 51.5,-0.12";
             }
             options.location = std::string(value);
             return std::nullopt;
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
         [](ProgramOptions& options, std::string_view value) -> std::optional<std::string> {
             double seconds = 0;
             if (auto problem = positiveNumber(value, seconds)) {
                 return problem;
             }
             options.runForSeconds = seconds;
             return std::nullopt;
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

UsageError usageError(std::string message) {
    return {"harrowmere: " + std::move(message) + " (see --help)"};
}

} // namespace

ParsedCommandLine parseCommandLine(std::span<const std::string_view> arguments) {
    ProgramOptions options;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        if (argument == "-h" || argument == "--help") {
            return HelpRequested{};
        }
        if (!argument.starts_with("--") || argument.size() == 2) {
            return usageError("unexpected argument '" + std::string(argument) + "'");
        }
        const auto equals = argument.find('=');
        const std::string_view name =
            argument.substr(2, equals == std::string_view::npos ? argument.npos : equals - 2);
        const auto& specs = optionSpecs();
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
            value = arguments[++index];
        } else {
            return usageError("--" + std::string(name) + " needs " + std::string(spec->valueName));
        }
        if (const auto problem = spec->setValue(options, value)) {
            return usageError("--" + std::string(name) + " " + *problem);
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
        left.resize(std::max<std::size_t>(left.size() + 2, 26), ' ');
        text += left + std::string(spec.help) + "\n";
    }
    text += "\nExit status: 0 done, 1 a script expectation failed or its target was not found,\n"
            "2 usage error, 3 the configuration never loaded.\n";
    return text;
}

} // namespace harrowmere::program
