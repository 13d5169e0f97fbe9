// File names as this system's file system compares them, for pairing.
#pragma once

#include <string>
#include <string_view>

/// `name` (UTF-8) in Unicode normalisation form C, so that a name copied from a Mac (form D)
/// meets its twin; on Windows also in upper case, as its file systems ignore case. A name that
/// cannot be normalised is its own key.
std::string name_key(std::string_view name);
