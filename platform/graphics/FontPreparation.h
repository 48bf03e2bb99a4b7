#pragma once

namespace platform::graphics {

// Makes this thread's text context now: pango then reads the font configuration on a thread of
// its own, so that the first text laid out later waits for less of it.
void prepareFonts();

} // namespace platform::graphics
