#pragma once

#include "foundation/VelkTransitionTypes.h"
#include "platform/ui/views/Button.h"
#include "platform/ui/views/ContentMode.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/TextField.h"
#include "platform/ui/views/View.h"

#include <optional>
#include <string>
#include <string_view>

namespace harrowmere {

// The live values a label can show. A raw text names its case exactly, letter case included.
enum class LocationLabelType { altitude, latitude, longitude };
enum class WeatherLabelType { forecast, temperature, humidity, windSpeed };

std::string_view rawValue(LocationLabelType type);
std::string_view rawValue(WeatherLabelType type);
std::optional<LocationLabelType> locationLabelTypeFromRawValue(std::string_view text);
std::optional<WeatherLabelType> weatherLabelTypeFromRawValue(std::string_view text);

// The picture of a button element is its subview with this tag; whoever replaces it removes
// the views of this tag first.
inline constexpr int buttonPictureTag = 711;

// The content mode a picked photo gets on a button: "aspectFit", "aspectFill", else fill.
platform::ui::ContentMode replacementScaleModeFrom(const std::optional<std::string>& scale);

// The placeholder of an embedded screen: the item id of the screen shown in its place.
class UltimateView : public platform::ui::View {
public:
    using View::View;
    std::string screenToLoad;
};

// A button element. What it does is read from it when the screen wires it: its tag, the
// screen id in its accessibility identifier, the delay, the transition, the action-group
// names, and a sound address kept as its title for the reserved control state.
class UltimateButton : public platform::ui::Button {
public:
    explicit UltimateButton(const platform::graphics::Rect& frame) : Button(frame) {}

    VelkTransitionTypes transitionType = VelkTransitionTypes::normal;
    std::optional<double> secondsToWait;
    platform::ui::ContentMode replacementScaleMode = platform::ui::ContentMode::scaleToFill;
    std::optional<std::string> imageVariableName;
    std::optional<std::string> elementButtonTappedAction;
    std::optional<std::string> elementButtonPressedAction;
};

class UltimateLabel : public platform::ui::Label {
public:
    using Label::Label;

    std::optional<LocationLabelType> locationType;
    std::optional<WeatherLabelType> weatherType;
    // The user-defaults key whose text the label shows; a text field of the same name writes it.
    std::optional<std::string> variableName;
};

class UltimateTextField : public platform::ui::TextField {
public:
    using TextField::TextField;

    // The user-defaults key the screen stores the typed text under.
    std::optional<std::string> variableName;
};

} // namespace harrowmere
