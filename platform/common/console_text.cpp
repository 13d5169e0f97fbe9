#include "platform/console_text.h"

#include <algorithm>
#include <string>

#include "platform/cell_width.h"

namespace console_text {

namespace {

constexpr char replacement[] = "\xEF\xBF\xBD";
constexpr int tab_stop = 8;

// The second byte's range depends on the lead: this rules out overlong forms, surrogates and
// code points past U+10FFFF, which terminals would show as something else.
bool second_byte_fits(unsigned char lead, unsigned char byte) {
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    return byte >= low && byte <= high;
}

}  // namespace

std::size_t sequence_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

char32_t code_point_of(const std::string& sequence) {
    const unsigned char lead = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1) return lead;
    char32_t cp = sequence.size() == 2 ? (lead & 0x1Fu) : sequence.size() == 3 ? (lead & 0x0Fu) : (lead & 0x07u);
    for (std::size_t i = 1; i < sequence.size(); ++i) {
        cp = (cp << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3Fu);
    }
    return cp;
}

void Filter::set_columns(int columns) { columns_ = columns > 0 ? columns : 0; }

void Filter::moved_to(int column) { column_ = column; }

void Filter::put(const char* bytes, std::size_t size, int width, std::string& out) {
    // A character that does not fit goes to the start of the next line, a double-width one
    // included when only the last cell is left.
    if (columns_ > 0 && width > 0 && column_ + width > columns_) {
        out += "\r\n";
        column_ = 0;
    }
    out.append(bytes, size);
    column_ += width;
}

void Filter::replace(std::string& out) { put(replacement, sizeof replacement - 1, 1, out); }

void Filter::single(unsigned char byte, std::string& out) {
    if (byte == '\n') {
        // The console starts the new line at its left edge whatever the terminal's output
        // settings say.
        out += columns_ > 0 ? "\r\n" : "\n";
        column_ = 0;
    } else if (byte == '\r') {
        // Only the byte after it tells a line end (CR LF) from a lone CR, which would move the
        // cursor back over the line.
        cr_pending_ = true;
    } else if (byte == '\t') {
        if (columns_ == 0) {
            out += '\t';
            return;
        }
        // Tab stops every eight cells, and none past the console's last cell.
        const int stop = std::min((column_ / tab_stop + 1) * tab_stop, columns_ - 1);
        if (stop > column_) {
            out += "\x1b[" + std::to_string(stop - column_) + "C";
            column_ = stop;
        }
    } else if (byte < 0x20 || byte == 0x7F) {
        replace(out);
    } else {
        const char c = static_cast<char>(byte);
        put(&c, 1, 1, out);
    }
}

bool Filter::extend(unsigned char byte, std::string& out) {
    const bool fits = pending_.size() == 1 ? second_byte_fits(static_cast<unsigned char>(pending_[0]), byte)
                                           : (byte >= 0x80 && byte <= 0xBF);
    if (!fits) return false;
    pending_ += static_cast<char>(byte);
    if (pending_.size() < expected_) return true;
    const char32_t cp = code_point_of(pending_);
    if (cp >= 0x80 && cp <= 0x9F) {
        replace(out);
    } else {
        put(pending_.data(), pending_.size(), cell_width(cp), out);
    }
    pending_.clear();
    return true;
}

void Filter::start(unsigned char byte, std::string& out) {
    if (byte < 0x80) {
        single(byte, out);
        return;
    }
    expected_ = sequence_length(byte);
    if (expected_ == 0) {
        replace(out);
        return;
    }
    pending_.assign(1, static_cast<char>(byte));
}

std::string Filter::feed(const char* text, std::size_t size) {
    std::string out;
    out.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (cr_pending_) {
            cr_pending_ = false;
            if (byte != '\n') replace(out);
        }
        if (!pending_.empty()) {
            if (extend(byte, out)) continue;
            // The broken start counts as one bad character; the byte that broke it starts afresh.
            pending_.clear();
            replace(out);
        }
        start(byte, out);
    }
    return out;
}

std::string Filter::flush() {
    std::string out;
    if (cr_pending_) {
        cr_pending_ = false;
        replace(out);
    }
    if (!pending_.empty()) {
        pending_.clear();
        replace(out);
    }
    return out;
}

}  // namespace console_text
