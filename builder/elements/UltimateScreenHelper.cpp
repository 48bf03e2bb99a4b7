/*
 * Turns an escaped text into views: the text is unescaped, parsed as JSON, and each object is
 * given a frame and passed to the builder of its kind. Builders raise numberOfImagesAndGifs_
 * through the two startCounted methods, and the image views lower it through
 * imageDidFinishLoading(). building_ holds the completion message back meanwhile, so beginBuild()
 * and finishBuild() must enclose a build even when it yields no views. toldAllImagesDownloaded_ is
 * never reset, so a factory that builds again does not send the message again.
 */
#include "builder/elements/UltimateScreenHelper.h"

#include "builder/elements/DesignCanvas.h"
#include "builder/elements/ElementAddress.h"
#include "builder/elements/ElementKeys.h"
#include "builder/elements/ElementViewProperties.h"
#include "builder/elements/ElementViews.h"
#include "builder/elements/LiveLabelTexts.h"
#include "builder/elements/UltimateImageView.h"
#include "platform/core/ConsoleLog.h"
#include "platform/core/JsonParser.h"
#include "platform/core/LocalCalendar.h"
#include "platform/core/SharedFromThis.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/application/Device.h"
#include "runtime/StoredKeys.h"
#include "runtime/TextReplacement.h"

#include <algorithm>
#include <utility>

namespace harrowmere {
namespace {

constexpr double secondsPerMinute = 60;

std::string unescapedElementsText(std::string_view text) {
    // Plain quotes must go first, because the next step makes the real ones; in the other order
    // those would be removed too. For example &&##text##:##A "b"##%% loses its plain quotes, then
    // becomes {"text":"A b"}.
    std::string unescaped = replacingEvery(text, "\"", "");
    unescaped = replacingEvery(unescaped, "##", "\"");
    // This gives a backslash and a quote, so the quote stays inside its JSON string instead of
    // ending it.
    unescaped = replacingEvery(unescaped, "&#34", "\\\"");
    unescaped = replacingEvery(unescaped, "&&", "{");
    return replacingEvery(unescaped, "%%", "}");
}

} // namespace

// The four design numbers are required; an older "frame" text then takes their place unscaled.
std::optional<platform::graphics::Rect>
UltimateScreenHelper::elementFrameOf(const platform::Json& element) const {
    const auto frame = elementDesignFrame(element, {legacyKey("elementLeft"), legacyKey("elementTop"),
                                                    legacyKey("elementWidth"), legacyKey("elementHeight")});
    if (!frame) {
        return std::nullopt;
    }
    if (const auto text = elementText(element, "frame")) {
        return rectFromString(*text);
    }
    return frame;
}

std::optional<ElementViews> UltimateScreenHelper::parseElementsString(std::string_view text) {
    // Comes before any load can start; otherwise an early report could bring the count to zero and
    // announce the end while elements are still to be built.
    beginBuild();
    std::optional<ElementViews> views;
    // An empty text skips the parser but still reaches finishBuild(), so the delegate hears the
    // end of the build.
    if (!text.empty()) {
        if (const auto elements = elementsFromJSONString(unescapedElementsText(text))) {
            views = createElements(*elements);
        } else {
            platform::consoleLine("The elements text is no list of element objects; the screen shows none");
        }
    }
    finishBuild();
    return views;
}

std::optional<platform::Json> UltimateScreenHelper::elementsFromJSONString(std::string_view text) {
    auto parsed = platform::parseJson(text);
    // The two failures differ for the caller: "[{" does not parse and gives an empty list, hence
    // zero views, while "[1]" parses but holds no object and gives nothing.
    if (!parsed) {
        platform::consoleLine(parsed.error().message());
        return platform::Json::array();
    }
    if (!platform::isArrayOfObjects(parsed.value())) {
        return std::nullopt;
    }
    return std::move(parsed).value();
}

void UltimateScreenHelper::imageDidFinishLoading() {
    // Keeps the count from falling below zero on a report that no counted load stands for; a
    // negative count would swallow the next load.
    if (numberOfImagesAndGifs_ > 0) {
        --numberOfImagesAndGifs_;
    }
    tellAllImagesDownloadedWhenDone();
}

ElementViews UltimateScreenHelper::createElements(const platform::Json& elements) {
    ElementViews views;
    for (const auto& element : elements) {
        const std::string itemType = platform::jsonText(element, "itemType").value_or("");
        // The frame is read before a builder runs, so an element that is left out has started no
        // load and added nothing to the count.
        const auto frame = elementFrameOf(element);
        if (!frame) {
            platform::consoleLine("Element \"" + itemType + "\" left out: its frame cannot be read");
            continue;
        }
        // A null view is dropped here, so callers can use every entry of the list without a test.
        if (auto view = buildElement(itemType, element, *frame)) {
            views.push_back(std::move(view));
        }
    }
    return views;
}

std::shared_ptr<platform::ui::View>
UltimateScreenHelper::buildElement(std::string_view itemType, const platform::Json& element,
                                   const platform::graphics::Rect& frame) {
    using Builder = std::shared_ptr<platform::ui::View> (UltimateScreenHelper::*)(
        const platform::Json&, const platform::graphics::Rect&);
    // These point to virtual methods, so a call through the table reaches a derived parser's
    // override. A new kind needs an entry here; the match is exact, and "Label" would find
    // nothing.
    static constexpr std::pair<std::string_view, Builder> builders[] = {
        {"label", &UltimateScreenHelper::createUltimateLabel},
        {"button", &UltimateScreenHelper::createUltimateButton},
        {"image", &UltimateScreenHelper::createUltimateImageView},
        {"textField", &UltimateScreenHelper::createUltimateTextField},
        {"webView", &UltimateScreenHelper::createWebView},
        {"faceTime", &UltimateScreenHelper::createFaceTimeView},
        {"3DObject", &UltimateScreenHelper::create3DObject},
        {"customScreen", &UltimateScreenHelper::createCustomScreen},
    };
    const auto* builder = std::ranges::find(builders, itemType, &std::pair<std::string_view, Builder>::first);
    if (builder != std::ranges::end(builders)) {
        return (this->*builder->second)(element, frame);
    }
    platform::consoleLine("Element of kind \"" + std::string(itemType) +
                          "\" left out: no such kind is built");
    return nullptr;
}

void UltimateScreenHelper::finishBuild() {
    // Must precede the last call, which returns at once while building_ is set.
    building_ = false;
    if (!weatherLabels.empty()) {
        if (const auto listener = delegate.lock()) {
            listener->labelsWithWeather(weatherLabels);
        }
    }
    tellAllImagesDownloadedWhenDone();
}

void UltimateScreenHelper::tellAllImagesDownloadedWhenDone() {
    // With two images the count climbs to 2 during the build, finishBuild() finds 2 and stays
    // silent, the first report leaves 1, and the second leaves 0 and sends the message.
    if (building_ || numberOfImagesAndGifs_ > 0 || toldAllImagesDownloaded_) {
        return;
    }
    // Set before the listener is called, so that a report arriving from inside the call cannot
    // send the message twice.
    toldAllImagesDownloaded_ = true;
    if (const auto listener = delegate.lock()) {
        listener->allImagesDownloaded();
    }
}

void UltimateScreenHelper::loadElementImage(UltimateImageView& view, std::string_view address, bool gif,
                                            std::string_view builderName, int line) {
    const auto url = elementAddressURL(address);
    // Returning before the count is raised matters: no report would ever come for this address,
    // and the screen would wait for it forever.
    if (!url) {
        if (gif) {
            platform::consoleLine("error converting gif image url to url object " + std::string(builderName) +
                                  " line" + std::to_string(line));
        }
        return;
    }
    startCountedLoad(view, *url, gif);
}

void UltimateScreenHelper::startCountedLoad(UltimateImageView& view, const platform::Url& url, bool gif) {
    // Delegate and count are set before the load starts. A load that reported at once would
    // otherwise reach no one, or find the count at 0 and leave the later increase standing.
    view.delegate = platform::sharedFrom(*this);
    ++numberOfImagesAndGifs_;
    view.loadReported(url, gif);
}

void UltimateScreenHelper::startCountedFileLoad(UltimateImageView& view, const std::filesystem::path& file) {
    view.delegate = platform::sharedFrom(*this);
    ++numberOfImagesAndGifs_;
    view.loadFile(file, true);
}

std::optional<std::string> UltimateScreenHelper::variableNameToKeep(std::optional<std::string> name) {
    if (name && isStoredKey(*name)) {
        platform::consoleLine("The variable name \"" + *name +
                              "\" is one the app stores its own data under; the text is not kept under it");
        return std::nullopt;
    }
    return name;
}

void UltimateScreenHelper::applyVariableText(UltimateLabel& label,
                                             const std::optional<std::string>& rawName) {
    const auto variableName = variableNameToKeep(rawName);
    if (!variableName) {
        return;
    }
    label.variableName = variableName;
    // The label keeps its present text when nothing is stored under the name, so callers set the
    // configured text before this call.
    if (const auto stored = platform::UserDefaults::standard().string(*variableName)) {
        label.setText(*stored);
    }
}

void UltimateScreenHelper::applyAlternateText(const std::shared_ptr<UltimateLabel>& label,
                                              const std::string& kind) {
    // Clears the configured text for every kind, so a kind that no branch below knows leaves the
    // label blank.
    label->setText("");
    if (kind == "batteryLevel") {
        auto& device = platform::ui::Device::current();
        device.setBatteryMonitoringEnabled(true);
        // Read back because the device may not take the setting; the label then stays blank
        // instead of showing a level that was not measured.
        if (device.isBatteryMonitoringEnabled()) {
            label->setText(batteryText(device.batteryLevel()));
        }
    } else if (kind == "time") {
        label->setText(currentClockText());
        const int second = platform::LocalCalendar::current().timeOfDay().second;
        // Waits for the rest of the current minute, so the update falls on the minute change: at
        // second 42 that is 60 - 42 = 18 seconds, at second 0 a full 60.
        scheduleTimeLabelUpdate(label, secondsPerMinute - second);
    } else if (const auto location = locationLabelTypeFromRawValue(kind)) {
        label->locationType = location;
        if (const auto listener = delegate.lock()) {
            // A location label is handed over at once, whereas weather labels are collected and
            // handed over together by finishBuild().
            listener->labelWithLocation(*label);
        }
    } else if (const auto weather = weatherLabelTypeFromRawValue(kind)) {
        label->weatherType = weather;
        platform::consoleLine(std::string(rawValue(*weather)));
        weatherLabels.push_back(label);
    }
}

std::shared_ptr<platform::ui::View>
UltimateScreenHelper::createCustomScreen(const platform::Json& element,
                                         const platform::graphics::Rect& frame) {
    auto view = std::make_shared<UltimateView>(frame);
    // No other screen is built here; the view only carries the id, and a missing id becomes an
    // empty text.
    view->screenToLoad = elementText(element, legacyKey("loadScreenWithItemId")).value_or("");
    setUltimateLockPosition(*view, elementLockFlag(element, legacyKey("lockPosition")));
    setUltimateFrame(*view, frame);
    setUltimateName(*view, elementText(element, legacyKey("name")));
    return view;
}

} // namespace harrowmere
