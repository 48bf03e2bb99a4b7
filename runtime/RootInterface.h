#pragma once

namespace harrowmere {

// Turns the shared model into the interface the user sees: with tabs, a tab bar controller
// with one navigation controller per screen that is a tab's home screen; without, one
// navigation controller on the first screen. It becomes the model's `rootNav` and the key
// window's root; then the first theme's sound starts. Main queue only.
void buildRootInterface();

// Plays the first theme's sound, looping when its "loop" entry holds any text.
void startThemeSound();

} // namespace harrowmere
