// A stream buffer that hands on its text in whole pieces, one piece per flush.
#pragma once

#include <functional>
#include <mutex>
#include <streambuf>
#include <string>

/// Collects what a stream writes and passes it on in one piece at each flush (std::flush,
/// std::endl). Safe to write from several threads; pieces are delivered in flush order.
class PieceBuf : public std::streambuf {
public:
    /// Receives each non-empty piece, called with the buffer's lock held.
    using Sink = std::function<void(const std::string& piece)>;

    /// A buffer that delivers its pieces to `sink`.
    explicit PieceBuf(Sink sink);

protected:
    /// Adds one character to the piece.
    int_type overflow(int_type c) override;
    /// Adds `n` characters to the piece.
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    /// Hands the piece, if any, to the sink and starts a new one.
    int sync() override;

private:
    std::mutex mutex_;
    std::string piece_;
    Sink sink_;
};

/// The text with every line feed written as CR LF, as the C runtime's text mode writes it.
std::string with_crlf(const std::string& text);
