/*
 * Describes the window as text: one line for each view in drawing order, indented by depth, then
 * lines on presented controllers, movie sounds, shared content and the current alert view. Each
 * line starts with what the thing is and goes on with its details, and the texts shown pass
 * through quotedForDump so that a line break in them does not split the line. describeCover uses
 * the same descriptions to name, in the script driver's messages, what lies over the view that was
 * looked for.
 */
#include "app/program/TreeDump.h"

#include "app/program/ViewInspection.h"
#include "builder/elements/ElementViewProperties.h"
#include "platform/av/SoundMix.h"
#include "platform/core/RunLoop.h"
#include "platform/kits/VRVideoView.h"
#include "platform/ui/application/Window.h"
#include "platform/ui/controllers/ActivityViewController.h"
#include "platform/ui/controllers/AlertController.h"
#include "platform/ui/controllers/AlertView.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/TabBar.h"
#include "platform/ui/views/TabBarItem.h"
#include "platform/web/WebView.h"

#include <cmath>
#include <cstdio>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace harrowmere::program {
namespace {

// The class's own name, without its namespaces.
std::string className(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with free. If
    // demangling fails, the raw type name is used below.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    const auto colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

// Tenths of a point at most, without trailing zeros, and never "-0".
std::string number(double value) {
    // Gives 12.34 as "12.3" and 12.0 as "12". A value such as -0.04 rounds to negative zero, which
    // equals 0, so the test below writes a plain 0.0 in its place.
    const double rounded = std::round(value * 10) / 10;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", rounded == 0 ? 0.0 : rounded);
    std::string result = text;
    if (result.ends_with(".0")) {
        result.resize(result.size() - 2);
    }
    return result;
}

std::string describeRect(const platform::graphics::Rect& frame) {
    return "(" + number(frame.origin.x) + "," + number(frame.origin.y) + " " + number(frame.size.width) +
           "x" + number(frame.size.height) + ")";
}

// Where a label's lines are drawn, and how its text was fitted when it did not fit as set.
std::string describeLabelText(const platform::ui::Label& label) {
    const auto layout = label.layoutInBounds();
    // Converted the same way as the view's own rectangle in describeView, so the two can be
    // compared in the dump.
    std::string text = " text " + describeRect(label.convertRectTo(label.textRect(), nullptr));
    // The size written is the scaled one: 17 points at a scale of 0.8 give "font 13.6".
    if (layout.fontScale() < 1) {
        text += " font " + number(label.font().pointSize() * layout.fontScale());
    }
    if (layout.isTruncated()) {
        text += " truncated";
    }
    return text;
}

std::string describeView(const platform::ui::View& view) {
    // typeid on a reference to a polymorphic class gives the object's actual class, so a Label
    // passed as a View is named Label. The parts after the rectangle are added only where they
    // apply, so a plain view gives a short line.
    std::string line =
        className(typeid(view)) + " " + describeRect(view.convertRectTo(view.bounds(), nullptr));
    for (const auto& text : shownTexts(view)) {
        line += " " + quotedForDump(text);
    }
    if (const auto* label = dynamic_cast<const platform::ui::Label*>(&view);
        label && !label->text().empty()) {
        line += describeLabelText(*label);
    }
    if (const auto name = ultimateName(view)) {
        line += " name " + quotedForDump(*name);
    }
    if (const auto* imageView = dynamic_cast<const platform::ui::ImageView*>(&view)) {
        // Frames are asked for first: an animated picture is described by their number, and an
        // image's size is given only when there are none.
        if (imageView->gifFrameCount() > 0) {
            line += " gif " + std::to_string(imageView->gifFrameCount()) + " frames";
        } else if (const auto& image = imageView->image()) {
            line += " image " + number(image->size().width) + "x" + number(image->size().height);
        }
    }
    if (const auto* tabBar = dynamic_cast<const platform::ui::TabBar*>(&view)) {
        line += " tabs";
        for (const auto& item : tabBar->items()) {
            line += " " + quotedForDump(item->title());
        }
        if (const auto selected = tabBar->selectedIndex()) {
            line += " selected " + std::to_string(*selected);
        }
    }
    if (const auto* web = dynamic_cast<const platform::web::WebView*>(&view)) {
        const auto url = web->url();
        line += " page " + quotedForDump(url ? url->absoluteString() : "") + " title " +
                quotedForDump(web->title()) + (web->isLoading() ? " loading" : " loaded");
    }
    if (const auto* sphere = dynamic_cast<const platform::kits::VRVideoView*>(&view)) {
        if (sphere->displayMode() == platform::kits::VRDisplayMode::fullscreen) {
            line += " full screen";
        } else if (sphere->displayMode() == platform::kits::VRDisplayMode::cardboardVR) {
            line += " viewer mode";
        }
    }
    if (view.isHidden()) {
        line += " hidden";
    }
    // Rounded to tenths like the other numbers, so 0.97 reads "alpha 1"; that the word is there at
    // all still tells that the view is not quite opaque.
    if (view.alpha() < 1) {
        line += " alpha " + number(view.alpha());
    }
    return line;
}

std::string describeController(const platform::ui::ViewController& controller) {
    if (const auto* alert = dynamic_cast<const platform::ui::AlertController*>(&controller)) {
        std::string line = "alert " + quotedForDump(alert->alertTitle());
        if (alert->message()) {
            line += " message " + quotedForDump(*alert->message());
        }
        line += " actions";
        for (const auto& action : alert->actions()) {
            line += " " + quotedForDump(action->title());
        }
        return line;
    }
    std::string line = "presented " + className(typeid(controller));
    if (!controller.title().empty()) {
        line += " title " + quotedForDump(controller.title());
    }
    return line;
}

} // namespace

std::string quotedForDump(const std::string& text) {
    std::string result = "\"";
    // A line break becomes a backslash and an n, which keeps the text on one line. Backslashes are
    // escaped as well, so that a text holding those two characters itself reads differently.
    for (const char c : text) {
        if (c == '\n') {
            result += "\\n";
        } else {
            if (c == '"' || c == '\\') {
                result += '\\';
            }
            result += c;
        }
    }
    return result + "\"";
}

std::string describeCover(const platform::ui::View& cover, const platform::ui::Window& window) {
    // A cover inside a presented controller's view, or else inside the current alert view, is
    // named after that controller or alert; only otherwise is the covering view itself described.
    // Controllers without a loaded view are passed over.
    for (const auto& controller : window.presentedChain()) {
        if (const auto& view = controller->viewIfLoaded(); view != nullptr && cover.isDescendantOf(*view)) {
            return describeController(*controller);
        }
    }
    if (const auto alert = platform::ui::AlertView::current();
        alert != nullptr && cover.isDescendantOf(*alert)) {
        return "alert " + quotedForDump(alert->title());
    }
    return describeView(cover);
}

std::string dumpTree(platform::ui::Window& window) {
    std::string text;
    for (const auto& entry : viewsInDrawingOrder(window)) {
        // Two spaces a level: a view at depth 3 starts after 6.
        text +=
            std::string(static_cast<std::size_t>(entry.depth) * 2, ' ') + describeView(*entry.view) + "\n";
    }
    for (const auto& controller : window.presentedChain()) {
        text += describeController(*controller) + "\n";
    }
    // Only sounds playing at the main loop's present time are asked for, and of these only movie
    // sounds are written.
    for (const auto& sound : platform::av::SoundMix::shared().playingAt(platform::RunLoop::main().now())) {
        if (sound.kind == platform::av::SoundKind::movie) {
            text += "movie sound playing " + quotedForDump(sound.source) + "\n";
        }
    }
    for (const auto& shared : platform::ui::ActivityViewController::sharedThisRun()) {
        text += "shared " + quotedForDump(platform::ui::ActivityViewController::titleOf(shared.activity)) +
                " text " + quotedForDump(shared.content.text) + " pictures " +
                std::to_string(shared.content.pictures.size()) + "\n";
    }
    // Comes last and only while an alert view is current; its message is left out when it has
    // none.
    if (const auto alert = platform::ui::AlertView::current()) {
        text += "alert " + quotedForDump(alert->title());
        if (alert->message()) {
            text += " message " + quotedForDump(*alert->message());
        }
        text += " buttons";
        for (const auto& title : alert->answerTitles()) {
            text += " " + quotedForDump(title);
        }
        text += "\n";
    }
    return text;
}

} // namespace harrowmere::program
