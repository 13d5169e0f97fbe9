#include "platform/console_picture.h"

#include <algorithm>
#include <cstddef>

#include "platform/cell_width.h"
#include "platform/console_text.h"

namespace console_text {

void ConsolePicture::reset(int columns, int rows) {
    columns_ = std::max(columns, 1);
    rows_ = std::max(rows, 1);
    x_ = 0;
    y_ = 0;
    cells_.assign(static_cast<std::size_t>(rows_), std::vector<Cell>(static_cast<std::size_t>(columns_)));
}

void ConsolePicture::move_to(int x, int y) {
    x_ = std::clamp(x, 0, columns_ - 1);
    y_ = std::clamp(y, 0, rows_ - 1);
}

// Half of a wide character cannot stay on screen: overwriting either half blanks both.
void ConsolePicture::blank(int x) {
    auto& line = cells_[static_cast<std::size_t>(y_)];
    const auto at = static_cast<std::size_t>(x);
    if (line[at].covered && at > 0) line[at - 1] = Cell{};
    if (at + 1 < line.size() && line[at + 1].covered) line[at + 1] = Cell{};
    line[at] = Cell{};
}

void ConsolePicture::line_feed() {
    if (y_ + 1 < rows_) {
        ++y_;
        return;
    }
    // The console's rows are the scroll region: the top row goes.
    cells_.erase(cells_.begin());
    cells_.emplace_back(static_cast<std::size_t>(columns_));
}

void ConsolePicture::put(const std::string& character, int width) {
    if (width == 0) {
        // A combining mark joins the character before it. Over a blank cell (after a tab) it
        // keeps a space to sit on: alone, it would take no cell when drawn again, and the rest
        // of the row would come out one column to the left.
        int at = std::min(x_, columns_) - 1;
        if (at >= 0 && cells_[static_cast<std::size_t>(y_)][static_cast<std::size_t>(at)].covered) --at;
        if (at < 0) return;
        Cell& cell = cells_[static_cast<std::size_t>(y_)][static_cast<std::size_t>(at)];
        if (cell.text.empty()) cell.text = " ";
        cell.text += character;
        return;
    }
    if (x_ + width > columns_) {
        x_ = 0;
        line_feed();
        if (width > columns_) return;
    }
    for (int i = 0; i < width; ++i) blank(x_ + i);
    auto& line = cells_[static_cast<std::size_t>(y_)];
    line[static_cast<std::size_t>(x_)].text = character;
    if (width == 2) line[static_cast<std::size_t>(x_ + 1)].covered = true;
    x_ += width;
}

void ConsolePicture::feed(const std::string& filtered) {
    if (cells_.empty()) return;
    std::size_t i = 0;
    while (i < filtered.size()) {
        const unsigned char byte = static_cast<unsigned char>(filtered[i]);
        if (byte == '\x1b') {
            // A control sequence: only the filter's cursor-forward moves anything here.
            std::size_t end = i + 1;
            if (end < filtered.size() && filtered[end] == '[') ++end;
            int count = 0;
            while (end < filtered.size() && filtered[end] >= '0' && filtered[end] <= '9') {
                count = std::min(count * 10 + (filtered[end] - '0'), 10000);
                ++end;
            }
            if (end < filtered.size() && filtered[end] == 'C') x_ = std::min(x_ + std::max(count, 1), columns_ - 1);
            i = std::min(end + 1, filtered.size());
        } else if (byte == '\r') {
            x_ = 0;
            ++i;
        } else if (byte == '\n') {
            line_feed();
            ++i;
        } else if (byte < 0x20 || byte == 0x7F) {
            ++i;
        } else {
            // The filter lets only well-formed UTF-8 through, so the lead byte gives the length.
            const std::size_t length = std::max<std::size_t>(sequence_length(byte), 1);
            const std::size_t size = std::min(length, filtered.size() - i);
            const std::string character = filtered.substr(i, size);
            put(character, cell_width(code_point_of(character)));
            i += size;
        }
    }
}

std::string ConsolePicture::row(int y) const {
    if (y < 0 || y >= rows_ || cells_.empty()) return "";
    std::string text;
    std::size_t kept = 0;
    for (const Cell& cell : cells_[static_cast<std::size_t>(y)]) {
        if (cell.covered) continue;
        text += cell.text.empty() ? std::string(" ") : cell.text;
        if (!cell.text.empty()) kept = text.size();
    }
    text.resize(kept);
    return text;
}

std::string ConsolePicture::draw() const {
    std::string out;
    for (int y = 0; y < rows_; ++y) {
        const std::string text = row(y);
        if (text.empty()) continue;
        out += "\x1b[" + std::to_string(y + 1) + ";1H" + text;
    }
    out += "\x1b[" + std::to_string(y_ + 1) + ";" + std::to_string(std::min(x_, columns_ - 1) + 1) + "H";
    return out;
}

}  // namespace console_text
