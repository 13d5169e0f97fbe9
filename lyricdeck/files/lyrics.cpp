#include "lyrics.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <mutex>

#include "platform/text_lines.h"
#include "playback/state.h"

linelrc::linelrc() : t(), word() {}

linelrc::linelrc(Time time) : t(time), word() {}

bool operator<(linelrc x, linelrc y) { return x.t < y.t; }

std::pair<linelrc, bool> Getlinelrc(std::string s) {
    const std::size_t left = s.find('[');
    const std::size_t right = s.find(']');
    if (left == std::string::npos || right == std::string::npos || left > right) {
        return {linelrc(), true};
    }
    auto time = Time::parse(s.substr(left + 1, right - left - 1));
    if (!time) {
        // Metadata tags ([ti:...], [offset:...]) and tags that are not times.
        return {linelrc(), true};
    }
    linelrc line(*time);
    line.word = s.substr(right + 1);
    return {line, false};
}

namespace {

// A file opened for one front-to-back read; closed when it goes out of scope.
class InputFile {
public:
    explicit InputFile(const std::string& path) : f_(std::fopen(path.c_str(), "rb")) {}
    ~InputFile() {
        if (f_ != nullptr) std::fclose(f_);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    bool is_open() const { return f_ != nullptr; }
    bool next(std::string& line) { return read_text_line(f_, line); }

private:
    std::FILE* f_;
};

}  // namespace

LRC::LRC() : pos(), s(), now(0) {}

void LRC::clear() {
    pos.clear();
    s.clear();
    now = 0;
}

void LRC::read(std::string p) {
    InputFile in(p);
    if (!in.is_open()) {
        clear();
        return;
    }
    s.clear();
    pos = p;
    std::string text;
    while (in.next(text)) {
        auto [line, rejected] = Getlinelrc(text);
        if (!rejected && !line.word.empty()) {
            s.push_back(std::move(line));
        }
    }
    std::sort(s.begin(), s.end());
}

MP3::MP3() : pos() {}

MP3::MP3(std::string s) : pos(std::move(s)) {}

MP3_with_LRC::MP3_with_LRC(std::string s, std::string t) : l(), m(std::move(t)) { l.read(std::move(s)); }

void Song_List::read(std::string id) {
    // The watchers already run and read the list's size: build without the lock, install with it.
    std::vector<MP3_with_LRC> entries;
    InputFile in(id + ".txt");
    std::string lyrics_path;
    std::string media_path;
    while (in.next(lyrics_path) && in.next(media_path)) {
        entries.emplace_back(lyrics_path, media_path);
    }
    std::lock_guard<std::mutex> lock(state_mutex);
    vec = std::move(entries);
}
