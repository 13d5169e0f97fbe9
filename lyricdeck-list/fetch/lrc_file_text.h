// The .lrc file made from LRCLIB's timed lyrics.
#pragma once

#include <string>
#include <string_view>

/// The file's text for `synced` as LRCLIB sends it: the lines as given, less the one blank the
/// service puts after each time tag ("[00:12.34] Words" becomes "[00:12.34]Words"); line feeds
/// end the lines, the last one included.
std::string lrc_file_text(std::string_view synced);
