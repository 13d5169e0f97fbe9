// The stream buffer behind the Windows console streams, on its own: what reaches the console
// in one write is exactly one flushed piece.
#include "piece_buf.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Recorder {
    std::vector<std::string> pieces;
    PieceBuf buf{[this](const std::string& piece) { pieces.push_back(piece); }};
    std::ostream out{&buf};
};

TEST(PieceBuf, DeliversEachFlushedPieceWholeAndNothingBefore) {
    Recorder r;
    r.out << "   " << std::string("月亮落在") << 'x' << "河上";
    EXPECT_TRUE(r.pieces.empty()) << "text went out before the flush";
    r.out << std::flush;
    r.out << "无法打开文件！" << std::endl;
    r.out << std::flush;  // nothing new: no empty piece
    r.out << "What fuck!\n" << "a.wav" << std::flush;
    EXPECT_EQ(r.pieces, (std::vector<std::string>{"   月亮落在x河上", "无法打开文件！\n", "What fuck!\na.wav"}));
}

TEST(PieceBuf, RowsFromSeveralThreadsStayWhole) {
    // Another thread's row may land in a piece before its flush (the player writes rows under
    // one lock, so it never does), but no row is torn or lost.
    Recorder r;
    const std::string row = "   Луна тихо падает в реку";
    auto writer = [&] {
        for (int i = 0; i < 200; ++i) {
            r.out << row << std::flush;
        }
    };
    std::thread a(writer);
    std::thread b(writer);
    a.join();
    b.join();
    std::size_t rows = 0;
    for (const std::string& piece : r.pieces) {
        ASSERT_EQ(piece.size() % row.size(), 0u) << piece;
        for (std::size_t at = 0; at < piece.size(); at += row.size()) {
            ASSERT_EQ(piece.compare(at, row.size(), row), 0) << piece;
            ++rows;
        }
    }
    EXPECT_EQ(rows, 400u);
}

TEST(WithCrlf, WritesEveryLineFeedAsTheTextModeDoes) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"", ""},
        {"no line end", "no line end"},
        {"End\n", "End\r\n"},
        {"\n\n", "\r\n\r\n"},
        {"What fuck!\nmañana.wav", "What fuck!\r\nmañana.wav"},
        {"kept\r\n", "kept\r\r\n"},  // a CR already there is left alone, as the C runtime does
    };
    for (const auto& c : cases) {
        EXPECT_EQ(with_crlf(c.in), c.out) << "input: " << c.in;
    }
}

}  // namespace
