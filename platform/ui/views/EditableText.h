#pragma once

#include "platform/ui/views/TextRange.h"

#include <functional>
#include <string>

namespace platform::ui {

// The text of an editable view, its selection, and the edits the user makes in it: each
// insertion or backward delete at the selection is first put to `mayChange` (the view's
// delegate), then made, then told to `changed`. Setting the text or the selection in code asks
// no one. The selection always lies inside the text and on character boundaries.
class EditableText {
public:
    struct Listener {
        std::function<bool(TextRange range, const std::string& replacement)> mayChange;
        std::function<void()> changed;
    };

    explicit EditableText(Listener listener) : listener_(std::move(listener)) {}

    const std::string& text() const { return text_; }
    // The caret goes to the end of the new text.
    void setText(std::string text);
    TextRange selectedRange() const { return clampedRange(text_, selection_); }
    void setSelectedRange(TextRange range) { selection_ = clampedRange(text_, range); }
    void moveCaretToEnd() { selection_ = {text_.size(), 0}; }

    // Whether the edit was made: typing nothing, deleting at the start, or the listener's no,
    // changes nothing.
    bool insertAtSelection(const std::string& typed);
    bool deleteBackward();

private:
    bool replace(TextRange range, const std::string& replacement);

    Listener listener_;
    std::string text_;
    TextRange selection_;
};

} // namespace platform::ui
