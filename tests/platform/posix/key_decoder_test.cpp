#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keyboard/key_decoder.h"

namespace {

using terminal_keys::Decoder;
using terminal_keys::Hotkey;

std::vector<Hotkey> decode(const std::string& bytes) {
    Decoder decoder;
    std::vector<Hotkey> keys;
    for (unsigned char b : bytes) {
        Hotkey k = decoder.feed(b);
        if (k != Hotkey::none) keys.push_back(k);
    }
    return keys;
}

struct Case {
    const char* name;
    std::string bytes;
    std::vector<Hotkey> keys;
};

TEST(TerminalKeyDecoder, FindsTheHotkeysAndSwallowsEverythingElse) {
    const Case cases[] = {
        {"xterm Ctrl+Right", "\x1b[1;5C", {Hotkey::ctrl_right}},
        {"xterm Ctrl+Left", "\x1b[1;5D", {Hotkey::ctrl_left}},
        {"old Ctrl+arrows", "\x1b[5C\x1b[5D", {Hotkey::ctrl_right, Hotkey::ctrl_left}},
        {"rxvt Ctrl+arrows", "\x1bOc\x1bOd", {Hotkey::ctrl_right, Hotkey::ctrl_left}},
        {"Ctrl+T and Ctrl+M", "\x14\r", {Hotkey::ctrl_t, Hotkey::ctrl_m}},
        {"plain arrows", "\x1b[C\x1b[D\x1bOC", {}},
        {"Ctrl+Shift+Right", "\x1b[1;6C", {}},
        {"typed text and line feed", "hello\n", {}},
        {"overlong sequence, then a hotkey", "\x1b[1;2;3;4;5;6;7;8;9;10C\x14", {Hotkey::ctrl_t}},
        {"lone escape before Ctrl+T", "\x1b\x14", {Hotkey::ctrl_t}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode(c.bytes), c.keys) << c.name;
    }
}

TEST(TerminalKeyDecoder, SequenceSplitOverReadsStillCounts) {
    Decoder decoder;
    std::vector<Hotkey> keys;
    for (unsigned char b : std::string("\x1b[1;5C")) keys.push_back(decoder.feed(b));
    EXPECT_EQ(keys.back(), Hotkey::ctrl_right);
    keys.pop_back();
    for (Hotkey k : keys) EXPECT_EQ(k, Hotkey::none);
}

}  // namespace
