// Text on its way to the terminal: made harmless, and wrapped as a narrower console would.
#pragma once

#include <cstddef>
#include <string>

namespace console_text {

/// The bytes of a well-formed UTF-8 sequence that starts with `lead`: 1 for ASCII, 0 for a byte
/// that starts none.
std::size_t sequence_length(unsigned char lead);
/// The code point of one complete, well-formed UTF-8 sequence, as the filter lets through.
char32_t code_point_of(const std::string& sequence);

/// Streaming filter over the bytes written as text. Control characters (C0 except tab and line
/// feed; DEL; C1 as UTF-8 encodes it), a CR other than one right before a line feed (which goes
/// with it) and malformed UTF-8 come out as U+FFFD, so text can never drive the terminal nor
/// move the cursor back over a line. With a console width set it also keeps the
/// cursor column and breaks lines where a console that wide would.
class Filter {
public:
    /// Width of the console to wrap at; 0 leaves wrapping to the terminal.
    void set_columns(int columns);
    /// The bytes to write for `text`; an incomplete UTF-8 sequence at the end waits for the
    /// next call, where it may be completed.
    std::string feed(const char* text, std::size_t size);
    /// A waiting incomplete sequence (or CR) as replacement characters, for when the cursor moves.
    std::string flush();
    /// The cursor was put at `column` by a control sequence of the layer.
    void moved_to(int column);
    /// The column where the next character goes; the console width once a line is full.
    int column() const { return column_; }

private:
    /// Appends one complete character of `width` cells, breaking the line first if needed.
    void put(const char* bytes, std::size_t size, int width, std::string& out);
    /// Appends the replacement character.
    void replace(std::string& out);
    /// Handles one byte that starts no multi-byte sequence.
    void single(unsigned char byte, std::string& out);
    /// Handles the next byte of a sequence being gathered; false when the byte breaks it.
    bool extend(unsigned char byte, std::string& out);
    /// Handles a byte arriving outside any sequence.
    void start(unsigned char byte, std::string& out);

    int columns_ = 0;
    int column_ = 0;
    std::string pending_;
    std::size_t expected_ = 0;
    bool cr_pending_ = false;
};

}  // namespace console_text
