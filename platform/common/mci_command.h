// The grammar of the MCI command texts that lyricdeck sends, shared by the posix and fake
// media layers, and the dispatch of a parsed command to a backend's table of handlers.
#pragma once

#include <string>

#include "platform/seam.h"

/// One parsed command: `verb` and `alias` always; `path` for open; `item` ("length" or
/// "position") for status; `position` (ms) for seek, and for play with "from" (else -1).
struct MciCommand {
    std::string verb;
    std::string alias;
    std::string path;
    std::string item;
    long long position = -1;
};

/// Parses one of: open "PATH" type mpegvideo alias A | play A | play A from MS | pause A |
/// resume A | seek A to MS | close A | status A length | status A position (A bare or in
/// double quotes). 0 or an MCI error code.
MCIERROR parse_mci_command(const char* text, MciCommand& out);

/// Writes `value` as a NUL-terminated decimal reply; param_overflow when it does not fit.
MCIERROR write_mci_reply(long long value, char* reply, UINT capacity);

/// One entry of a backend's table: the verb and what carries it out.
struct MciHandler {
    const char* verb;
    MCIERROR (*run)(const MciCommand& command, char* reply, UINT capacity);
};

/// Parses `text` and runs the handler of its verb from `table`; unknown verbs are refused.
template <std::size_t N>
MCIERROR dispatch_mci(const MciHandler (&table)[N], const char* text, char* reply, UINT capacity);

MCIERROR dispatch_mci_table(const MciHandler* table, std::size_t size, const char* text, char* reply,
                            UINT capacity);

template <std::size_t N>
MCIERROR dispatch_mci(const MciHandler (&table)[N], const char* text, char* reply, UINT capacity) {
    return dispatch_mci_table(table, N, text, reply, capacity);
}
