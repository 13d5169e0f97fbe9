#include "natural_order.h"

#include <algorithm>

#include "song_names.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The run of digits at the start of `s`, without its leading zeros, and how long the run was.
std::string_view number_at(std::string_view s, std::size_t& run) {
    run = 0;
    while (run < s.size() && is_digit(s[run])) ++run;
    std::size_t zeros = 0;
    while (zeros + 1 < run && s[zeros] == '0') ++zeros;
    return s.substr(zeros, run - zeros);
}

int sign(int x) { return (x > 0) - (x < 0); }

}  // namespace

int natural_compare(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (is_digit(a[i]) && is_digit(b[j])) {
            std::size_t run_a = 0;
            std::size_t run_b = 0;
            const std::string_view x = number_at(a.substr(i), run_a);
            const std::string_view y = number_at(b.substr(j), run_b);
            // Any length of digits: a longer number (without leading zeros) is the bigger one.
            if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
            if (const int c = x.compare(y); c != 0) return sign(c);
            i += run_a;
            j += run_b;
            continue;
        }
        const auto x = static_cast<unsigned char>(fold_ascii(a[i]));
        const auto y = static_cast<unsigned char>(fold_ascii(b[j]));
        if (x != y) return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
    return sign(a.compare(b));
}

void order_songs(std::vector<Song>& songs) {
    const auto name_less = [](const std::string& x, const std::string& y) { return natural_compare(x, y) < 0; };
    std::sort(songs.begin(), songs.end(), [&](const Song& x, const Song& y) {
        if (x.folder != y.folder) {
            return std::lexicographical_compare(x.folder.begin(), x.folder.end(), y.folder.begin(), y.folder.end(),
                                                name_less);
        }
        return name_less(x.media, y.media);
    });
}
