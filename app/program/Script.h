#pragma once

#include "platform/core/Result.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/events/SwipeGestureRecognizer.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harrowmere::program {

enum class ScriptVerb {
    wait,
    waitFor,
    tap,
    longPress,
    swipe,
    type,
    pressReturn,
    back,
    tab,
    pick,
    pinch,
    rotate,
    resignActive,
    becomeActive,
    snapshot,
    dump,
    expect,
    expectNot,
    quit,
};

// One line of a script, parsed.
struct ScriptCommand {
    ScriptVerb verb = ScriptVerb::quit;
    // The text a view must show, the text to type, the tab's title, the picker row's text or the
    // file to write.
    std::string text;
    // `wait`'s seconds, `wait-for`'s timeout.
    std::optional<double> seconds;
    // `tap X Y`, `swipe DIRECTION X Y`, `pinch SCALE X Y`, `rotate DEGREES X Y`.
    std::optional<platform::graphics::Point> point;
    // `pinch`'s scale, `rotate`'s degrees, `swipe … by POINTS`' length.
    std::optional<double> amount;
    platform::ui::SwipeDirections direction = 0;
    int lineNumber = 0;
    // The line as written, for messages (cut as shownInMessage cuts it).
    std::string line;
};

// A script's text as messages show it: the first couple of hundred bytes of a long one, cut
// between characters.
std::string shownInMessage(std::string_view text);

// One command a line; blank lines and lines starting with "#" are skipped. A line that does
// not parse fails the whole script with a message naming it.
platform::Result<std::vector<ScriptCommand>> parseScript(std::string_view text);

} // namespace harrowmere::program
