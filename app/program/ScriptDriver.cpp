#include "app/program/ScriptDriver.h"

#include "app/program/IdleMonitor.h"
#include "app/program/Navigation.h"
#include "app/program/ProgramOutputs.h"
#include "app/program/ProgramSession.h"
#include "app/program/ViewInspection.h"
#include "platform/ui/application/Window.h"

namespace harrowmere::program {
namespace {

std::string quoted(const std::string& text) {
    return "'" + shownInMessage(text) + "'";
}

} // namespace

std::optional<std::string> ScriptDriver::run(const std::vector<ScriptCommand>& commands) {
    const IdleMonitor idle(session_.window());
    for (const auto& command : commands) {
        if (session_.quitRequested()) {
            return std::nullopt;
        }
        const std::string where =
            "script line " + std::to_string(command.lineNumber) + " " + quoted(command.line) + ": ";
        if (!session_.runUntil([&] { return idle.isIdle(); }, settleTimeout) && !session_.quitRequested()) {
            return where + "the program was still busy after " +
                   std::to_string(static_cast<int>(settleTimeout)) + " seconds";
        }
        if (const auto problem = perform(command)) {
            return where + *problem;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ScriptDriver::perform(const ScriptCommand& command) {
    auto& window = session_.window();
    const auto shown = [&] { return !visibleViewsShowing(window, command.text).empty(); };
    switch (command.verb) {
    case ScriptVerb::wait:
        session_.runUntil([] { return false; }, command.seconds.value_or(0));
        return std::nullopt;
    case ScriptVerb::waitFor:
        if (!session_.runUntil(shown, command.seconds.value_or(settleTimeout)) && !session_.quitRequested()) {
            return quoted(command.text) + " was not shown in time";
        }
        return std::nullopt;
    case ScriptVerb::tap:
        if (command.point) {
            return session_.finger().tap(*command.point) ? std::nullopt
                                                         : std::optional<std::string>("no view took the tap");
        }
        return tapShowing(command.text);
    case ScriptVerb::longPress: {
        const auto views = visibleViewsShowing(window, command.text);
        if (views.empty()) {
            return "nothing shown shows " + quoted(command.text);
        }
        session_.finger().longPress(*views.front(), longPressSeconds);
        return std::nullopt;
    }
    case ScriptVerb::swipe: {
        if (command.text.empty()) {
            const auto bounds = window.bounds();
            session_.finger().swipe({bounds.midX(), bounds.midY()}, command.direction);
            return std::nullopt;
        }
        const auto views = visibleViewsShowing(window, command.text);
        if (views.empty()) {
            return "nothing shown shows " + quoted(command.text);
        }
        session_.finger().swipe(*views.front(), command.direction);
        return std::nullopt;
    }
    case ScriptVerb::type:
        return platform::ui::TouchInjector::type(command.text)
                   ? std::nullopt
                   : std::optional<std::string>("nothing is being edited");
    case ScriptVerb::back:
        return tapBackButton(session_) ? std::nullopt : std::optional<std::string>("no back button is shown");
    case ScriptVerb::tab:
        return tapTab(session_, command.text) ? std::nullopt
                                              : std::optional<std::string>("no tab " + quoted(command.text));
    case ScriptVerb::snapshot:
        return writeSnapshot(window, command.text);
    case ScriptVerb::dump:
        return writeDump(window, command.text);
    case ScriptVerb::expect:
        return shown() ? std::nullopt
                       : std::optional<std::string>("expected " + quoted(command.text) + " to be shown");
    case ScriptVerb::expectNot:
        return shown() ? std::optional<std::string>("expected " + quoted(command.text) + " not to be shown")
                       : std::nullopt;
    case ScriptVerb::quit:
        session_.requestQuit();
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> ScriptDriver::tapShowing(const std::string& text) {
    const auto views = visibleViewsShowing(session_.window(), text);
    if (views.empty()) {
        return "nothing shown shows " + quoted(text);
    }
    if (session_.finger().tap(*views.front()) == nullptr) {
        return quoted(text) + " took no touch";
    }
    return std::nullopt;
}

} // namespace harrowmere::program
