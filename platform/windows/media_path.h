// What a media path names, told from its text alone, the way Windows reads file names.
#pragma once

#include <string>

namespace media_path {

/// url: scheme://..., passed on as it is; device: a name Windows opens as a device whatever
/// folder or extension it has (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9) or a \\.\ path;
/// file: anything else, for the file system to answer.
enum class Kind { file, url, device };

/// The kind of `path`.
Kind classify(const std::string& path);

}  // namespace media_path
