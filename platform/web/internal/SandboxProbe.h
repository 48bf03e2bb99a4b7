#pragma once

namespace platform::web {

// Whether the engine's sandbox (bubblewrap) works on this machine: bwrap runs `true` in a
// read-only view of the file system. Asked once per process; when it does not, one console line
// says that pages run unsandboxed.
bool sandboxIsAvailable();

} // namespace platform::web
