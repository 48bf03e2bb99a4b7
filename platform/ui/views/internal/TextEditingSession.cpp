#include "platform/ui/views/internal/TextEditingSession.h"

#include "platform/ui/views/Keyboard.h"
#include "platform/ui/views/View.h"

namespace platform::ui {

bool beginTextEditing(View& input, const TextEditingSteps& steps) {
    if (input.isFirstResponder()) {
        return true;
    }
    if (!input.canBecomeFirstResponder()) {
        return false;
    }
    // The delegate may drop the last outside reference to the input.
    const auto keepAlive = input.shared_from_this();
    if (!steps.delegateAgrees()) {
        return false;
    }
    {
        const Keyboard::HandOver handOver;
        if (!steps.changeFirstResponder()) {
            return false;
        }
    }
    steps.afterwards();
    Keyboard::textInputBecameFirstResponder();
    return true;
}

bool endTextEditing(View& input, const TextEditingSteps& steps) {
    if (!input.isFirstResponder()) {
        return true;
    }
    const auto keepAlive = input.shared_from_this();
    if (!steps.delegateAgrees()) {
        return false;
    }
    steps.changeFirstResponder();
    steps.afterwards();
    Keyboard::textInputResigned();
    return true;
}

} // namespace platform::ui
