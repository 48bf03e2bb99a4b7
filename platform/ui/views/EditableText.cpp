/*
 * Carries out edits on a text and its selection: typing and deleting meet in one private step that
 * asks the listener, changes the text and then reports it.
 */
#include "platform/ui/views/EditableText.h"

namespace platform::ui {

void EditableText::setText(std::string text) {
    text_ = std::move(text);
    moveCaretToEnd();
}

bool EditableText::insertAtSelection(const std::string& typed) {
    return !typed.empty() && replace(selectedRange(), typed);
}

bool EditableText::deleteBackward() {
    const TextRange range = rangeToDeleteBackward(text_, selection_);
    // An empty range ends here, before the listener is asked.
    return range.length > 0 && replace(range, "");
}

bool EditableText::replace(TextRange range, const std::string& replacement) {
    if (!listener_.mayChange(range, replacement)) {
        return false;
    }
    // Clamped again: the listener may have changed the text meanwhile.
    selection_ = replaceRange(text_, range, replacement);
    listener_.changed();
    return true;
}

} // namespace platform::ui
