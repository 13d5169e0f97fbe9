// What the console shows, kept cell by cell from the filtered output: the posix layer draws it
// again after the terminal was given to someone else (Ctrl+Z, then fg), and the fake layer
// shows it to tests, so that their pictures are the ones users see.
#pragma once

#include <string>
#include <vector>

namespace console_text {

class ConsolePicture {
public:
    /// A blank console of `columns` x `rows`, the cursor at the top-left.
    void reset(int columns, int rows);
    /// The cursor was put at cell (x, y), counted from 0.
    void move_to(int x, int y);
    /// Output as the text filter gives it: printable UTF-8, CR, LF (scrolling at the last row)
    /// and the filter's cursor-forward sequence.
    void feed(const std::string& filtered);
    /// Draws every row from the top-left of a cleared console, then puts the cursor back.
    std::string draw() const;
    /// The text of row `y`, trailing blanks left out.
    std::string row(int y) const;
    int cursor_x() const { return x_; }
    int cursor_y() const { return y_; }

private:
    /// One cell: the bytes of its character, or none when blank or covered by a wide one.
    struct Cell {
        std::string text;
        bool covered = false;
    };
    void put(const std::string& character, int width);
    void blank(int x);
    void line_feed();

    int columns_ = 0;
    int rows_ = 0;
    int x_ = 0;
    int y_ = 0;
    std::vector<std::vector<Cell>> cells_;
};

}  // namespace console_text
