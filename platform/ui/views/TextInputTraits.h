#pragma once

namespace platform::ui {

enum class KeyboardType {
    Default,
    AsciiCapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    NamePhonePad,
    EmailAddress,
    DecimalPad,
    WebSearch,
};

enum class ReturnKeyType { Default, Go, Join, Next, Route, Search, Send, Done, Continue };

enum class TextAutocapitalizationType { None, Words, Sentences, AllCharacters };

// How the keyboard behaves for a text input; kept for whoever reads it, since the stand-in
// shows no keyboard of its own.
struct TextInputTraits {
    KeyboardType keyboardType = KeyboardType::Default;
    ReturnKeyType returnKeyType = ReturnKeyType::Default;
    TextAutocapitalizationType autocapitalizationType = TextAutocapitalizationType::Sentences;
    bool autocorrection = true;
    // Shown as bullets.
    bool secureTextEntry = false;
};

} // namespace platform::ui
