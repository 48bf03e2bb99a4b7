#pragma once

#include <optional>
#include <string>

namespace platform::ui {

// The built-in transitions of a whole view (the platform's view transition options).
enum class ViewTransitionKind {
    None,
    FlipFromLeft,
    FlipFromRight,
    CurlUp,
    CurlDown,
    CrossDissolve,
    FlipFromTop,
    FlipFromBottom
};

// A view transition that was played, kept on the view so that tests and the script driver can
// tell which one ran.
struct ViewTransition {
    ViewTransitionKind kind = ViewTransitionKind::None;
    double duration = 0;

    friend bool operator==(const ViewTransition&, const ViewTransition&) = default;
};

// The layer transitions: a fade, or the new content pushing, moving in over or revealing the
// old from one side.
enum class LayerTransitionType { Fade, Push, MoveIn, Reveal };
enum class LayerTransitionSubtype { FromLeft, FromRight, FromTop, FromBottom };
enum class TimingFunction { Default, Linear, EaseIn, EaseOut, EaseInEaseOut };

// A layer transition as it is built and then added to a layer, which keeps a record of it.
struct LayerTransition {
    LayerTransitionType type = LayerTransitionType::Fade;
    std::optional<LayerTransitionSubtype> subtype{};
    double duration = 0.25;
    TimingFunction timingFunction = TimingFunction::Default;
    // The key it was added under.
    std::string key{};

    friend bool operator==(const LayerTransition&, const LayerTransition&) = default;
};

} // namespace platform::ui
