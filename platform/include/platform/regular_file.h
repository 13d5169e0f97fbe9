// Opening input files only when they are regular files, without ever blocking: a FIFO, a
// device, a directory or a socket counts as a file that cannot be opened.
#pragma once

#include <cstdio>
#include <string>

/// Reads the whole regular file at `path` into `bytes` (replacing its content); false, with
/// `bytes` empty, when the path is missing, unreadable or names anything but a regular file.
bool read_regular_file(const std::string& path, std::string& bytes);

/// Re-points `stream` (an input stream such as stdin) at the regular file at `path`, read in
/// binary mode; when the path names no regular file the stream is left reading nothing.
/// Call it before anything was read from the stream.
void reopen_regular_input(const std::string& path, std::FILE* stream);
