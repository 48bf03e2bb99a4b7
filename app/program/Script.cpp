/*
 * Turns a script's text into a list of commands, checked but not performed. parseScript cuts the
 * text into trimmed lines, looks up the first word as a verb and hands the rest to parseArguments,
 * which fills in the command by that verb's rules. Trailing numbers are split off from the end,
 * because a text may itself hold blanks. Helpers report only the tail of a message, such as "needs
 * a text", and parseScript puts the line and the verb before it. The first bad line ends the
 * parsing, and no commands are returned.
 */
#include "app/program/Script.h"

#include "app/program/launcher/NumberArgument.h"
#include "platform/core/EnumTexts.h"
#include "platform/core/Numbers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace harrowmere::program {
namespace {

using platform::Result;

Result<void> failure(const char* what) {
    return platform::Error{what};
}

// Written into a `wait-for` that gives no timeout, so the driver's own fallback serves only
// commands that were not parsed here.
constexpr double defaultWaitForTimeout = 10;
constexpr const char* secondsWanted = "needs a number of seconds from 0 to a year";
// A swipe longer than this many points is taken for a mistake: no screen is that large.
constexpr double longestSwipe = 10'000;

bool isSeconds(double number) {
    return std::isfinite(number) && number >= 0 && number <= longestSeconds;
}

std::string_view trimmed(std::string_view text) {
    // The carriage return counts as a blank so that lines ending in CR LF parse like the others.
    constexpr std::string_view blanks = " \t\r";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The text before the last blank, and the word after it.
std::pair<std::string_view, std::string_view> splitLastWord(std::string_view text) {
    // For "Sign in 20" this gives "Sign in" and "20". Callers pass trimmed text, so the last word
    // is empty only when the whole text is.
    const auto blank = text.find_last_of(" \t");
    if (blank == std::string_view::npos) {
        return {std::string_view(), text};
    }
    return {trimmed(text.substr(0, blank)), text.substr(blank + 1)};
}

// The text before the last blank and the number after it, when the line ends in a number.
std::optional<std::pair<std::string_view, double>> splitTrailingNumber(std::string_view text) {
    const auto [before, last] = splitLastWord(text);
    // A single word is not split, even when it is a number: `tap 5` looks for a view showing "5".
    // An empty text ends here too.
    if (last.size() == text.size()) {
        return std::nullopt;
    }
    const auto number = platform::decimalNumber(last);
    if (!number) {
        return std::nullopt;
    }
    return std::pair{before, *number};
}

constexpr platform::EnumText<ScriptVerb> verbNames[] = {
    {ScriptVerb::wait, "wait"},
    {ScriptVerb::waitFor, "wait-for"},
    {ScriptVerb::tap, "tap"},
    {ScriptVerb::longPress, "long-press"},
    {ScriptVerb::swipe, "swipe"},
    {ScriptVerb::type, "type"},
    {ScriptVerb::pressReturn, "return"},
    {ScriptVerb::back, "back"},
    {ScriptVerb::tab, "tab"},
    {ScriptVerb::pick, "pick"},
    {ScriptVerb::pinch, "pinch"},
    {ScriptVerb::rotate, "rotate"},
    {ScriptVerb::resignActive, "resign-active"},
    {ScriptVerb::becomeActive, "become-active"},
    {ScriptVerb::snapshot, "snapshot"},
    {ScriptVerb::dump, "dump"},
    {ScriptVerb::expect, "expect"},
    {ScriptVerb::expectNot, "expect-not"},
    {ScriptVerb::quit, "quit"},
};

constexpr platform::EnumText<platform::ui::SwipeDirections> directionNames[] = {
    {platform::ui::swipeDirection::Left, "left"},
    {platform::ui::swipeDirection::Right, "right"},
    {platform::ui::swipeDirection::Up, "up"},
    {platform::ui::swipeDirection::Down, "down"},
};

// `X Y` as the command's point, else a view's text; fails with what is wrong with them.
Result<void> parsePointOrText(ScriptCommand& command, std::string_view arguments,
                              bool textMayBeEmpty = false) {
    // Two numbers and nothing else make a point. "10 20" becomes the point (10, 20); "Room 12"
    // splits into "Room" and 12, "Room" is no number, and the whole "Room 12" stays a text.
    if (const auto split = splitTrailingNumber(arguments)) {
        if (const auto x = platform::decimalNumber(split->first)) {
            if (!std::isfinite(*x) || !std::isfinite(split->second)) {
                return failure("needs finite coordinates");
            }
            command.point = platform::graphics::Point{*x, split->second};
            return {};
        }
    }
    if (arguments.empty() && !textMayBeEmpty) {
        return failure("needs a text");
    }
    command.text = std::string(arguments);
    return {};
}

// `swipe`'s arguments: a direction, then a view's text or a point (or nothing: the window's
// centre), then `by POINTS` for a length other than the finger's usual one.
Result<void> parseSwipe(ScriptCommand& command, std::string_view arguments) {
    const auto blank = arguments.find_first_of(" \t");
    const auto direction = platform::valueOf(directionNames, arguments.substr(0, blank));
    if (!direction) {
        return failure("needs left, right, up or down");
    }
    command.direction = *direction;
    arguments = blank == std::string_view::npos ? std::string_view() : trimmed(arguments.substr(blank));
    if (const auto length = splitTrailingNumber(arguments)) {
        // For "Gallery by 300" the number is 300 and the word before it "by", which leaves
        // "Gallery" as the target. "10 20" has "10" there instead, so it goes on whole as a point.
        // "by 300" alone leaves an empty target, which the driver takes as the window's centre.
        if (const auto [target, word] = splitLastWord(length->first); word == "by") {
            if (!std::isfinite(length->second) || length->second <= 0 || length->second > longestSwipe) {
                return failure("needs a length of more than 0 points, up to 10000");
            }
            command.amount = length->second;
            arguments = target;
        }
    }
    return parsePointOrText(command, arguments, true);
}

// Fills in the arguments of `command`; fails with what is wrong with them.
Result<void> parseArguments(ScriptCommand& command, std::string_view arguments) {
    // Captures `arguments` by reference, so it stores what `wait-for` leaves after taking its
    // timeout off.
    const auto needsText = [&]() -> Result<void> {
        if (arguments.empty()) {
            return failure("needs a text");
        }
        command.text = std::string(arguments);
        return {};
    };
    switch (command.verb) {
    case ScriptVerb::wait: {
        command.seconds = numberArgument(arguments, 0, longestSeconds);
        return command.seconds ? Result<void>() : failure(secondsWanted);
    }
    case ScriptVerb::waitFor: {
        // A number after other words is taken as the timeout: "Loading 20" waits up to 20 seconds
        // for "Loading". A text that itself ends in a number therefore needs a timeout after it,
        // as in "Room 12 10".
        const auto split = splitTrailingNumber(arguments);
        if (split && !split->first.empty()) {
            if (!isSeconds(split->second)) {
                return failure(secondsWanted);
            }
            command.seconds = split->second;
            arguments = split->first;
        } else {
            command.seconds = defaultWaitForTimeout;
        }
        return needsText();
    }
    case ScriptVerb::tap:
        return parsePointOrText(command, arguments);
    case ScriptVerb::pinch:
    case ScriptVerb::rotate: {
        // The amount comes first and a target must follow: "2 100 200" is a scale of 2 about (100,
        // 200), while "2" alone fails for want of a text.
        const auto blank = arguments.find_first_of(" \t");
        const auto amount = platform::decimalNumber(arguments.substr(0, blank));
        if (!amount || !std::isfinite(*amount)) {
            return failure(command.verb == ScriptVerb::pinch ? "needs a scale" : "needs an angle in degrees");
        }
        command.amount = *amount;
        return parsePointOrText(command, blank == std::string_view::npos ? std::string_view()
                                                                         : trimmed(arguments.substr(blank)));
    }
    case ScriptVerb::swipe:
        return parseSwipe(command, arguments);
    case ScriptVerb::back:
    case ScriptVerb::pressReturn:
    case ScriptVerb::resignActive:
    case ScriptVerb::becomeActive:
    case ScriptVerb::quit:
        return arguments.empty() ? Result<void>() : failure("takes nothing after it");
    case ScriptVerb::longPress:
    case ScriptVerb::type:
    case ScriptVerb::tab:
    case ScriptVerb::pick:
    case ScriptVerb::snapshot:
    case ScriptVerb::dump:
    case ScriptVerb::expect:
    case ScriptVerb::expectNot:
        return needsText();
    }
    // Reached only with a value outside the enum, since every verb has its case above; a new verb
    // needs one too, or its arguments go unread.
    return {};
}

} // namespace

std::string shownInMessage(std::string_view text) {
    constexpr std::size_t longestShown = 200;
    if (text.size() <= longestShown) {
        return std::string(text);
    }
    std::size_t cut = longestShown;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to where one
    // starts. If a character fills bytes 199 to 201, byte 200 continues it and the cut becomes
    // 199, dropping it whole.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return std::string(text.substr(0, cut)) + "...";
}

platform::Result<std::vector<ScriptCommand>> parseScript(std::string_view text) {
    std::vector<ScriptCommand> commands;
    int lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = trimmed(text.substr(start, end - start));
        // Moved on and counted before the skip below, so that blank and comment lines neither
        // stall the loop nor shift the line numbers in messages. After a last line without a
        // newline it is one past the size, which ends the loop.
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line.starts_with('#')) {
            continue;
        }
        const auto blank = line.find_first_of(" \t");
        const std::string_view name = line.substr(0, blank);
        const std::string_view arguments =
            blank == std::string_view::npos ? std::string_view() : trimmed(line.substr(blank));
        const auto verb = platform::valueOf(verbNames, name);
        const std::string where =
            "script line " + std::to_string(lineNumber) + " '" + shownInMessage(line) + "': ";
        if (!verb) {
            return platform::Error{where + "unknown command"};
        }
        ScriptCommand command;
        command.verb = *verb;
        command.lineNumber = lineNumber;
        command.line = shownInMessage(line);
        if (const Result<void> parsed = parseArguments(command, arguments); !parsed) {
            return platform::Error{where + std::string(name) + " " + parsed.error().message()};
        }
        commands.push_back(std::move(command));
    }
    return commands;
}

} // namespace harrowmere::program
