#pragma once

namespace platform::glib {

// Makes the main run loop run GLib's default main context too: GLib's descriptors and earliest
// time-out join the loop's wait and its ready sources dispatch on the main thread, for the
// libraries that deliver their work through GLib (GTK, WebKit, GIO clients). A run that never
// calls this waits as it always did. Main thread only; later calls in the same run do nothing.
void integrateDefaultMainContext();

} // namespace platform::glib
