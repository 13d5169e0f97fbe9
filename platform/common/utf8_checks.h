// The ways this build has of telling well-formed UTF-8, one per processor feature, so that
// each can be checked against the others. Private to platform/common and its tests.
#pragma once

#include <string_view>
#include <vector>

/// One way of checking UTF-8: its name and the check.
struct Utf8Check {
    const char* name;
    bool (*valid)(std::string_view text);
};

/// Every check this build and processor can run: the portable one first, the fastest last.
std::vector<Utf8Check> utf8_checks();
