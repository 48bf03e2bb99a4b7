/*
 * Carries out parsed commands one by one through the session's window and finger. run turns the
 * main loop until the program is idle, then passes the command to perform, which branches on the
 * verb. A text to touch is resolved by target, which takes only views a finger can reach; tabs,
 * the back button and pickers are found in their own ways and then checked for reach as well.
 * Failures travel back as values, gain the script line in run, and end the script at the first
 * one.
 */
#include "app/program/ScriptDriver.h"

#include "app/program/IdleMonitor.h"
#include "app/program/Navigation.h"
#include "app/program/ProgramOutputs.h"
#include "app/program/ProgramSession.h"
#include "app/program/TreeDump.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/views/PickerView.h"

#include <algorithm>
#include <numbers>
#include <ranges>

namespace harrowmere::program {
namespace {

using platform::Result;

// A drag of a picker's wheel: so many moves in so many seconds.
constexpr int pickerDragMoves = 6;
constexpr double pickerDragSeconds = 0.3;

std::string quoted(const std::string& text) {
    return "'" + shownInMessage(text) + "'";
}

Result<void> failure(std::string message) {
    return platform::Error{std::move(message)};
}

} // namespace

Result<void> ScriptDriver::run(const std::vector<ScriptCommand>& commands) {
    const IdleMonitor idle(session_.window());
    for (const auto& command : commands) {
        // Looked at before each command, so nothing after a `quit` is performed and the run still
        // counts as a success.
        if (session_.quitRequested()) {
            return {};
        }
        const std::string where =
            "script line " + std::to_string(command.lineNumber) + " " + quoted(command.line) + ": ";
        // runUntil also answers false when a quit is requested, so that case is told apart from a
        // program that stayed busy.
        if (!session_.runUntil([&] { return idle.isIdle(); }, settleTimeout) && !session_.quitRequested()) {
            return failure(where + "the program was still busy after " +
                           std::to_string(static_cast<int>(settleTimeout)) + " seconds");
        }
        if (const Result<void> performed = perform(command); !performed) {
            return failure(where + performed.error().message());
        }
    }
    return {};
}

Result<void> ScriptDriver::perform(const ScriptCommand& command) {
    auto& window = session_.window();
    auto& finger = session_.finger();
    // Holds when some view shows the text and a finger reaches it; a covered view does not count.
    // `wait-for` has it asked again as the loop turns.
    const auto reached = [&] {
        return std::ranges::any_of(visibleViewsShowing(window, command.text), &ViewInReach::reached);
    };
    switch (command.verb) {
    case ScriptVerb::wait:
        // The condition never holds, so only the time or a quit ends the wait, while the main loop
        // keeps turning.
        session_.runUntil([] { return false; }, command.seconds.value_or(0));
        return {};
    case ScriptVerb::waitFor:
        if (!session_.runUntil(reached, command.seconds.value_or(waitForTimeout)) &&
            !session_.quitRequested()) {
            return failure(quoted(command.text) + " was not shown in time");
        }
        return {};
    case ScriptVerb::tap: {
        // A point is tapped as given, with no search and no check for a cover; a text goes through
        // target first.
        if (command.point) {
            return finger.tap(*command.point) ? Result<void>() : failure("no view took the tap");
        }
        const ViewInReach found = TRY(target(command.text));
        return finger.tap(found.touchPoint) ? Result<void>()
                                            : failure(quoted(command.text) + " took no touch");
    }
    case ScriptVerb::longPress: {
        finger.longPress(TRY(target(command.text)).touchPoint, longPressSeconds);
        return {};
    }
    case ScriptVerb::swipe: {
        platform::graphics::Point from;
        if (command.point) {
            from = *command.point;
        } else if (command.text.empty()) {
            from = window.bounds().center();
        } else {
            from = TRY(target(command.text)).touchPoint;
        }
        return finger.swipe(from, command.direction,
                            command.amount.value_or(platform::ui::TouchInjector::swipeLength))
                   ? Result<void>()
                   : failure("no view took the swipe");
    }
    case ScriptVerb::type:
        return platform::ui::TouchInjector::type(command.text) ? Result<void>()
                                                               : failure("nothing is being edited");
    case ScriptVerb::pressReturn:
        return platform::ui::TouchInjector::pressReturn() ? Result<void>()
                                                          : failure("nothing is being edited");
    case ScriptVerb::back: {
        const auto button = shownBackButton(window);
        return button ? tapInReach(*button, "the back button") : failure("no back button is shown");
    }
    case ScriptVerb::tab: {
        const auto tab = shownTab(window, command.text);
        return tab ? tapInReach(*tab, "tab " + quoted(command.text))
                   : failure("no tab " + quoted(command.text));
    }
    case ScriptVerb::pick:
        return pick(command.text);
    case ScriptVerb::pinch:
    case ScriptVerb::rotate:
        return twoFingers(command);
    case ScriptVerb::resignActive:
        platform::ui::Application::shared().resignActive();
        return {};
    case ScriptVerb::becomeActive:
        platform::ui::Application::shared().becomeActive();
        return {};
    case ScriptVerb::snapshot:
        return writeSnapshot(window, command.text);
    case ScriptVerb::dump:
        return writeDump(window, command.text);
    case ScriptVerb::expect:
        return expectShown(command.text);
    case ScriptVerb::expectNot:
        // A text that is there but covered passes, since a finger could not reach it.
        return reached() ? failure("expected " + quoted(command.text) + " not to be shown") : Result<void>();
    case ScriptVerb::quit:
        session_.requestQuit();
        return {};
    }
    return {};
}

Result<void> ScriptDriver::expectShown(const std::string& text) {
    const auto found = target(text);
    if (found) {
        return {};
    }
    return failure("expected " + quoted(text) + " to be shown, but " + found.error().message());
}

platform::Result<ViewInReach> ScriptDriver::target(const std::string& text) {
    auto& window = session_.window();
    // Pages answer later than views: what they show now, before it is looked for.
    session_.runUntil([&] { return pageTextSearchesCurrent(window, text); }, pageSearchTimeout);
    // Searched even when the pages did not answer in time, with whatever is known by then.
    const auto views = visibleViewsShowing(window, text);
    if (views.empty()) {
        return platform::Error{"nothing shown shows " + quoted(text)};
    }
    if (const auto inReach = std::ranges::find_if(views, &ViewInReach::reached); inReach != views.end()) {
        return *inReach;
    }
    return platform::Error{quoted(text) + " is covered by " + describeCover(*views.front().cover, window)};
}

Result<void> ScriptDriver::tapInReach(platform::ui::View& view, const std::string& what) {
    auto& window = session_.window();
    // The view is already known, so only its place and reach are worked out here, not its text.
    // `what` opens each message, as in "the back button is not shown".
    const auto found = findInReach(view, window);
    if (!found) {
        return failure(what + " is not shown");
    }
    if (!found->reached()) {
        return failure(what + " is covered by " + describeCover(*found->cover, window));
    }
    return session_.finger().tap(found->touchPoint) ? Result<void>() : failure(what + " took no touch");
}

Result<void> ScriptDriver::twoFingers(const ScriptCommand& command) {
    platform::graphics::Point where;
    if (command.point) {
        where = *command.point;
    } else {
        where = TRY(target(command.text)).touchPoint;
    }
    auto& finger = session_.finger();
    // The parser sets the amount for both verbs, so it is read without a check; a command built by
    // hand must set it too. The angle is passed on in radians: 90 degrees become 90 * pi / 180,
    // about 1.571.
    const auto touched = command.verb == ScriptVerb::pinch
                             ? finger.pinch(where, *command.amount)
                             : finger.rotate(where, *command.amount * std::numbers::pi / 180);
    return touched ? Result<void>() : failure("no view took the fingers");
}

Result<void> ScriptDriver::pick(const std::string& text) {
    auto& window = session_.window();
    std::optional<ViewInReach> shown;
    const auto entries = viewsInDrawingOrder(window);
    // Goes from the last view drawn to the first, so the topmost of several pickers is taken.
    for (auto entry = entries.rbegin(); entry != entries.rend() && !shown; ++entry) {
        if (dynamic_cast<platform::ui::PickerView*>(entry->view.get()) != nullptr) {
            shown = findInReach(*entry->view, window);
        }
    }
    if (!shown) {
        return failure("no picker is shown");
    }
    if (!shown->reached()) {
        return failure("the picker is covered by " + describeCover(*shown->cover, window));
    }
    auto& picker = static_cast<platform::ui::PickerView&>(*shown->view);
    if (tapRowInView(picker, text)) {
        return {};
    }
    // As a person looks for a row: each wheel turned to its last row, then back to its first.
    for (int component = 0; component < picker.numberOfComponents(); ++component) {
        // With a height of 216 and rows of 44 this is 216 * 0.8 / 44 = 3.9, cut to 3, so that rows
        // do not pass unseen between two looks. It is at least 1, since a drag by 0 rows would end
        // the search at once.
        const int rowsPerDrag = std::max(1, static_cast<int>(picker.bounds().height() * pickerDragShare /
                                                             picker.rowHeightForComponent(component)));
        for (const int direction : {1, -1}) {
            // Looks after each drag and ends when dragWheel reports no movement, as it does at the
            // first and last row. The way back also brings up rows that lay before the starting
            // one.
            while (dragWheel(picker, component, direction * rowsPerDrag)) {
                if (tapRowInView(picker, text)) {
                    return {};
                }
            }
        }
    }
    return failure("no row of the picker shows " + quoted(text));
}

bool ScriptDriver::tapRowInView(platform::ui::PickerView& picker, const std::string& text) {
    for (const auto& row : visibleViewsShowing(session_.window(), text)) {
        // The search covers the whole window, so a view elsewhere with the same text is passed
        // over.
        if (row.reached() && row.view->isDescendantOf(picker)) {
            session_.finger().tap(row.touchPoint);
            return true;
        }
    }
    return false;
}

bool ScriptDriver::dragWheel(platform::ui::PickerView& picker, int component, int rows) {
    const int before = picker.selectedRowInComponent(component);
    // Stops at the ends: with 10 rows, a drag by 3 from index 8 aims at 9, and one from 9 goes
    // nowhere, which ends pick's loop in that direction.
    const int wanted = std::clamp(before + rows, 0, picker.numberOfRowsInComponent(component) - 1);
    const auto selected = picker.viewForRow(before, component);
    if (wanted == before || selected == nullptr) {
        return false;
    }
    // Up through the band, by as many rows as the wheel is to turn.
    const double travel = (wanted - before) * picker.rowHeightForComponent(component);
    const auto centre = selected->convertPointTo(selected->bounds().center(), &session_.window());
    std::vector<platform::graphics::Point> path;
    for (int move = 0; move <= pickerDragMoves; ++move) {
        // The path is centred on the selected row. Three rows of 44 make a travel of 132, so the
        // finger goes from 66 below the centre to 66 above it in 6 steps of 22. A negative count
        // runs the path downwards.
        path.push_back({centre.x, centre.y + travel / 2 - travel * move / pickerDragMoves});
    }
    session_.finger().pan(path, pickerDragSeconds);
    // Any change counts, even if the wheel stopped short of the wanted row, so pick goes on as
    // long as it moves.
    return picker.selectedRowInComponent(component) != before;
}

} // namespace harrowmere::program
