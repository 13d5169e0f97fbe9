// The start of the session bus's thread, apart from GIO's headers (GLib's TRUE and FALSE
// macros and the seam's constants do not mix in one file).
#pragma once

namespace session_bus {

/// Starts the bus thread once (later calls only answer) and returns at once: the thread
/// connects to the session bus, if one is running, and then serves it for the life of the
/// process. Without a bus, or when connecting fails, the thread ends and every job is dropped.
/// False when no bus is known to run (no thread then).
bool start();

}  // namespace session_bus
