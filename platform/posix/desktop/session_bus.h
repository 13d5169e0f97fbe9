// The one owner of the player's session-bus connection: one GLib thread and one connection,
// used by the portal's shortcuts and by MPRIS alike.
#pragma once

#include <gio/gio.h>

#include <functional>

#include "session_bus_start.h"

namespace session_bus {

/// Work to run on the bus thread with the connection.
using Job = std::function<void(GDBusConnection* bus)>;

/// Runs `job` on the bus thread once connected, in the order given; dropped without a bus,
/// before start(), and when memory runs short. Any thread.
void run(Job job) noexcept;

}  // namespace session_bus
