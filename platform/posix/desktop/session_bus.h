// The one owner of the player's session-bus connection: one GLib thread and one connection,
// used by the portal's shortcuts and by MPRIS alike.
#pragma once

#include <gio/gio.h>

#include <functional>

namespace session_bus {

/// Work to run on the bus thread with the connection.
using Job = std::function<void(GDBusConnection* bus)>;

/// Starts the bus thread once (later calls do nothing) and returns at once: the thread
/// connects to the session bus, if one is running, and then serves it for the life of the
/// process. Without a bus, or when connecting fails, the thread ends and every job is dropped.
void start();

/// Runs `job` on the bus thread once connected, in the order given; dropped without a bus.
/// Any thread.
void run(Job job);

}  // namespace session_bus
