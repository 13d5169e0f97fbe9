// The player's four hotkeys as global shortcuts of the desktop portal
// (org.freedesktop.portal.GlobalShortcuts), for Wayland sessions, where no program sees the
// keys of other programs' windows. It speaks over the player's one session-bus connection.
#pragma once

namespace portal_shortcuts {
/// Asks the portal, once and in the background, to bind the shortcuts; only in a Wayland
/// session, where it starts the session bus for it. Whether it asks: without a session bus,
/// a portal or the interface nothing more happens.
bool start();
}  // namespace portal_shortcuts
