// The terminal behind standard output: the programs' text and the layer's own control
// sequences, written in one order, and the terminal made a console of a given size.
#pragma once

#include <string>

namespace console_output {
/// Puts filtering stream buffers on std::cout and std::cerr where they reach a terminal
/// (redirected streams keep their exact bytes), makes standard output unbuffered, drops output
/// to a closed pipe instead of dying of SIGPIPE, and enlists the output's give-back with the
/// exit guard and job control. Once; `with_console` also allows the cursor and size calls
/// (also on a later call). False, with nothing changed, when the exit guard is already giving
/// back.
bool install(bool with_console);
/// Whether install allowed the cursor and size calls; before that they change nothing.
bool console_started();
/// Moves the cursor to cell (x, y), counted from 0; kept inside the console once there is one.
void move_cursor(int x, int y);
/// Shows or hides the cursor.
void show_cursor(bool visible);
/// Makes the terminal a console of `columns` x `rows`: asks it for that size, moves to its
/// alternate screen, clears it, keeps scrolling to the top `rows` rows and breaks text at
/// `columns`. False when standard output is no terminal. The exit guard gives all of it back.
bool open_console(int columns, int rows);
}  // namespace console_output
