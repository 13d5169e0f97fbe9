// Which window manager runs, for the few hints that window managers read differently.
#pragma once

#include <string>

#include "x11/x11_connection.h"

namespace window_manager {
/// The running window manager's name (_NET_WM_NAME of its check window); empty when unknown.
std::string name(const posix_x11::Connection& x);
/// True for a window manager that keeps the last Motif hint it read when the property is
/// deleted, so that deleting it does not give a hidden frame back.
bool keeps_deleted_hints(const std::string& name);
}  // namespace window_manager
