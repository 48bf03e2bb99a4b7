#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace harrowmere::program {

enum class DisplayMode { automatic, headless, window };

struct ScreenGeometry {
    double width = 0;
    double height = 0;
    std::optional<double> scale;
};

// What the command line asks of a run.
struct ProgramOptions {
    std::optional<std::string> dataUrl;
    std::optional<std::string> home;
    std::optional<std::string> bundle;
    std::optional<std::string> device;
    std::optional<ScreenGeometry> screen;
    bool offline = false;
    // "LAT,LON" as given, checked.
    std::optional<std::string> location;
    std::optional<std::string> locale;
    DisplayMode display = DisplayMode::automatic;
    // A file, or "-" for standard input.
    std::optional<std::string> script;
    std::optional<double> runForSeconds;
    bool quitWhenLoaded = false;
    std::optional<std::string> snapshot;
    std::optional<std::string> dump;
    bool demo = false;
};

struct HelpRequested {};

// A one-line message for standard error.
struct UsageError {
    std::string message;
};

using ParsedCommandLine = std::variant<ProgramOptions, HelpRequested, UsageError>;

// GNU-style long options: "--name value" or "--name=value"; "-h" is "--help".
ParsedCommandLine parseCommandLine(std::span<const std::string_view> arguments);

// The text of --help.
std::string helpText();

} // namespace harrowmere::program
