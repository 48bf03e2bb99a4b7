#pragma once

#include "app/program/Script.h"
#include "app/program/ViewInspection.h"
#include "platform/core/Result.h"

#include <string>
#include <vector>

namespace platform::ui {
class PickerView;
}

namespace harrowmere::program {

class ProgramSession;

// Runs a script's commands one after another on the main loop, each once the program is idle.
// Commands act only on what a finger could reach: a view under another that would take the
// touch is not shown, and a command aimed at it fails naming the cover.
class ScriptDriver {
public:
    // How long a command waits for the program to settle before it gives up: long enough for
    // the web engine's first start on a loaded machine, which alone has taken over ten seconds.
    static constexpr double settleTimeout = 30;
    // How long `wait-for` waits for its text unless the script says.
    static constexpr double waitForTimeout = 10;
    // How long a shown page may take to say where it shows a text.
    static constexpr double pageSearchTimeout = 3;
    // Held this long, a press is a long press.
    static constexpr double longPressSeconds = 0.6;
    // A drag of a picker's wheel moves at most this share of the picker's height.
    static constexpr double pickerDragShare = 0.8;

    explicit ScriptDriver(ProgramSession& session) : session_(session) {}

    // Fails with the message naming the line that failed.
    platform::Result<void> run(const std::vector<ScriptCommand>& commands);

private:
    // Fails with what went wrong when the command did not do its part.
    platform::Result<void> perform(const ScriptCommand& command);
    platform::Result<void> expectShown(const std::string& text);
    // The topmost view showing the text that a finger reaches; else why there is none.
    platform::Result<ViewInReach> target(const std::string& text);
    // Taps a view found by other means (a tab, the back button) where a finger would.
    platform::Result<void> tapInReach(platform::ui::View& view, const std::string& what);
    platform::Result<void> pick(const std::string& text);
    // `pinch` and `rotate`: two fingers about a point or the view showing a text.
    platform::Result<void> twoFingers(const ScriptCommand& command);
    // Taps the row showing the text when it is in view; false when it is not.
    bool tapRowInView(platform::ui::PickerView& picker, const std::string& text);
    // Drags the wheel by up to `rows` rows (later rows for a positive count); false when the
    // selection did not move.
    bool dragWheel(platform::ui::PickerView& picker, int component, int rows);

    ProgramSession& session_;
};

} // namespace harrowmere::program
