// Line reading with the rules of a Windows text-mode stream, the same on every platform.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

/// Reads the next line of `in` (opened in binary mode) into `line`, without its line end.
/// A CR directly before the LF is dropped with it, a lone CR stays, a Ctrl+Z byte (0x1A)
/// ends the input like the end of the file, a last line without LF still counts.
/// Returns false when no byte was left.
bool read_text_line(std::FILE* in, std::string& line);

/// What a CR that is not right before a line feed does: stays in the line (text-mode rules, for
/// the playlist, whose paths may hold it), or ends the line (lyrics saved with old Mac line ends).
enum class LoneCr { kept, ends_line };

/// The lines of a text held in memory, by the same rules as `read_text_line`, as views into it.
class TextLines {
public:
    /// Lines of `text`, which must outlive this object and the views it gives.
    explicit TextLines(std::string_view text, LoneCr lone_cr = LoneCr::kept);
    /// The next line without its line end; false when no byte is left.
    bool next(std::string_view& line);
    /// How many lines are left at most (the line feeds, and CRs without a line feed after them
    /// when they end lines, plus one): enough to reserve for.
    std::size_t upper_bound() const;

private:
    std::string_view rest_;
    LoneCr lone_cr_;
};
