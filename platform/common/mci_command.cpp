#include "mci_command.h"

#include <cstring>
#include <vector>

#include "mci_errors.h"

namespace {

// Splits on blanks; a token that starts with a double quote runs to the next one and loses
// both quotes. An unterminated quote makes the whole text unreadable.
bool split(const char* text, std::vector<std::string>& words) {
    const char* p = text;
    while (*p != '\0') {
        if (*p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        if (*p == '"') {
            const char* end = std::strchr(p + 1, '"');
            if (end == nullptr) {
                return false;
            }
            words.emplace_back(p + 1, end);
            p = end + 1;
            continue;
        }
        const char* start = p;
        while (*p != '\0' && *p != ' ' && *p != '\t') {
            ++p;
        }
        words.emplace_back(start, p);
    }
    return true;
}

bool same_word(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        if (x >= 'A' && x <= 'Z') {
            x = static_cast<char>(x - 'A' + 'a');
        }
        if (x != b[i]) {
            return false;
        }
    }
    return true;
}

// A position in milliseconds: decimal digits only, as the player writes it.
bool read_position(const std::string& word, long long& out) {
    if (word.empty() || word.size() > 18) return false;
    long long value = 0;
    for (const char c : word) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

// The shape of each verb's arguments after the alias.
enum class Shape { alias_only, status, open, play, seek };

struct Grammar {
    const char* verb;
    Shape shape;
};

constexpr Grammar grammar[] = {
    {"open", Shape::open},        {"play", Shape::play},     {"pause", Shape::alias_only},
    {"resume", Shape::alias_only}, {"seek", Shape::seek},     {"close", Shape::alias_only},
    {"status", Shape::status},
};

}  // namespace

MCIERROR parse_mci_command(const char* text, MciCommand& out) {
    out = MciCommand{};
    std::vector<std::string> w;
    if (text == nullptr || !split(text, w) || w.empty()) {
        return mci_error::unrecognized_command;
    }
    const Grammar* g = nullptr;
    for (const Grammar& candidate : grammar) {
        if (same_word(w[0], candidate.verb)) {
            g = &candidate;
        }
    }
    if (g == nullptr) {
        return mci_error::unrecognized_command;
    }
    out.verb = g->verb;
    switch (g->shape) {
        case Shape::alias_only:
            if (w.size() != 2) {
                return w.size() < 2 ? mci_error::missing_parameter : mci_error::unrecognized_keyword;
            }
            out.alias = w[1];
            break;
        case Shape::play:
        case Shape::seek: {
            // play A [from MS], seek A to MS
            const bool bare_play = g->shape == Shape::play && w.size() == 2;
            if (!bare_play && w.size() != 4) {
                return w.size() < (g->shape == Shape::play ? 2u : 4u) ? mci_error::missing_parameter
                                                                      : mci_error::unrecognized_keyword;
            }
            out.alias = w[1];
            if (bare_play) break;
            if (!same_word(w[2], g->shape == Shape::play ? "from" : "to")) return mci_error::unrecognized_keyword;
            if (!read_position(w[3], out.position)) return mci_error::bad_integer;
            break;
        }
        case Shape::status:
            if (w.size() != 3) {
                return w.size() < 3 ? mci_error::missing_parameter : mci_error::unrecognized_keyword;
            }
            if (!same_word(w[2], "length") && !same_word(w[2], "position")) {
                return mci_error::unrecognized_keyword;
            }
            out.alias = w[1];
            out.item = same_word(w[2], "length") ? "length" : "position";
            break;
        case Shape::open:
            if (w.size() != 6) {
                return w.size() < 6 ? mci_error::missing_parameter : mci_error::unrecognized_keyword;
            }
            if (!same_word(w[2], "type") || !same_word(w[3], "mpegvideo") || !same_word(w[4], "alias")) {
                return mci_error::unrecognized_keyword;
            }
            out.path = w[1];
            out.alias = w[5];
            break;
    }
    if (out.alias.empty()) {
        return mci_error::invalid_device_name;
    }
    return 0;
}

MCIERROR write_mci_reply(long long value, char* reply, UINT capacity) {
    std::string text = std::to_string(value);
    if (reply == nullptr || capacity < text.size() + 1) {
        return mci_error::param_overflow;
    }
    std::memcpy(reply, text.c_str(), text.size() + 1);
    return 0;
}

MCIERROR dispatch_mci_table(const MciHandler* table, std::size_t size, const char* text, char* reply,
                            UINT capacity) {
    MciCommand command;
    MCIERROR parsed = parse_mci_command(text, command);
    if (parsed != 0) {
        return parsed;
    }
    for (std::size_t i = 0; i < size; ++i) {
        if (command.verb == table[i].verb) {
            return table[i].run(command, reply, capacity);
        }
    }
    return mci_error::unrecognized_command;
}
