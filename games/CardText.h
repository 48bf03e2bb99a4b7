#pragma once

namespace platform::ui {
class Label;
}

namespace harrowmere {

// Sets a card's label for the author's text, of any length, to stay on the card: lines break
// at words, and within a word longer than a line; text that still does not fit shrinks, to
// half its size at most, and then ends with "…".
void showAuthorTextOnCard(platform::ui::Label& label);

} // namespace harrowmere
