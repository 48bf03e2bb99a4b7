#pragma once

#include <functional>

namespace platform::ui {

class View;

// The steps every text input takes to start and to end editing, around the answers of its own
// delegate: nothing when it already is (or is not) first responder, the delegate's consent, the
// change of first responder, the input's own follow-up, then the keyboard's notice. Each
// answers whether the input ends up as asked.
struct TextEditingSteps {
    std::function<bool()> delegateAgrees;
    std::function<bool()> changeFirstResponder;
    std::function<void()> afterwards;
};
bool beginTextEditing(View& input, const TextEditingSteps& steps);
bool endTextEditing(View& input, const TextEditingSteps& steps);

} // namespace platform::ui
