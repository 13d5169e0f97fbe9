// The width table against the C library's wcwidth under a UTF-8 locale, for every code point.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/cell_width.h"

namespace {

constexpr char32_t last_code_point = 0x10FFFF;

// wcwidth of every code point, -1 where it has none, under a UTF-8 locale of this thread only.
std::vector<int> system_widths() {
    std::vector<int> widths(last_code_point + 1, -1);
    const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (utf8 == static_cast<locale_t>(nullptr)) return widths;
    const locale_t before = uselocale(utf8);
    for (char32_t cp = 1; cp <= last_code_point; ++cp) widths[cp] = wcwidth(static_cast<wchar_t>(cp));
    uselocale(before);
    freelocale(utf8);
    return widths;
}

// The table's ranges of `cells` as the source writes them, from the system's widths: a gap
// without an answer between two ranges of one width joins them.
std::string ranges_of(std::vector<int> widths, int cells) {
    for (char32_t cp = 0; cp <= last_code_point;) {
        if (widths[cp] != -1) {
            ++cp;
            continue;
        }
        char32_t end = cp;
        while (end <= last_code_point && widths[end] == -1) ++end;
        const int before = cp > 0 ? widths[cp - 1] : 1;
        const int after = end <= last_code_point ? widths[end] : 1;
        for (char32_t i = cp; i < end; ++i) widths[i] = before == after ? before : 1;
        cp = end;
    }
    std::string text;
    int count = 0;
    char range[40];
    for (char32_t cp = 0; cp <= last_code_point; ++cp) {
        if (widths[cp] != cells) continue;
        char32_t last = cp;
        while (last < last_code_point && widths[last + 1] == cells) ++last;
        std::snprintf(range, sizeof range, "{0x%04X, 0x%04X},", unsigned(cp), unsigned(last));
        // Four to a line, each in a column of 20.
        if (count++ % 4 == 0) {
            text += "\n    ";
        } else {
            const std::size_t used = text.size() - text.rfind('{');
            text.append(used < 20 ? 20 - used : 1, ' ');
        }
        text += range;
        cp = last;
    }
    return text;
}

TEST(CellWidth, AgreesWithTheCLibraryOnEveryCodePoint) {
    const std::vector<int> widths = system_widths();
    ASSERT_EQ(widths[U'a'], 1) << "no C.UTF-8 locale on this system";
    int differing = 0;
    for (char32_t cp = 1; cp <= last_code_point; ++cp) {
        if (widths[cp] < 0 || console_text::cell_width(cp) == widths[cp]) continue;
        if (++differing <= 20) {
            ADD_FAILURE() << "U+" << std::hex << std::uppercase << unsigned(cp) << ": table " << console_text::cell_width(cp)
                          << ", wcwidth " << widths[cp];
        }
    }
    if (differing > 0) {
        ADD_FAILURE() << differing << " code points differ; the tables from this system's wcwidth:\nzero_width:"
                      << ranges_of(widths, 0) << "\ndouble_width:" << ranges_of(widths, 2);
    }
}

}  // namespace
