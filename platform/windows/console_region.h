// The player's console of a fixed size, kept in the top-left corner of a console that keeps
// its own size.
#pragma once

#include <string>

#include "platform/seam.h"

namespace console_region {
/// Runs the console-size command `command` ("mode con: cols=W lines=H") with its output kept
/// off the screen and, when standard output is a console, shows a screen buffer of exactly
/// W x H from then on: the eight line feeds of a redraw scroll within its rows and text
/// breaks at its width, as in a console of that size. Returns the command's result. Main
/// thread, once, before other threads write.
int resize(const char* command);
/// Where console text for `console` goes: the player's screen buffer once there is one,
/// INVALID_HANDLE_VALUE once given back.
HANDLE output_for(HANDLE console);
/// Writes `text` to `console`, or to the player's screen buffer in its place. Any thread.
void write(HANDLE console, const std::string& text);
/// Shows the console's own screen buffer again, unchanged; text written afterwards is
/// dropped, since the process is ending. Any thread; runs once.
void give_back();
}  // namespace console_region
