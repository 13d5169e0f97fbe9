// The posix media command interpreter on arbitrary command texts, one command per input line
// ("#N " in front sets the reply capacity, 128 otherwise). A model of the open aliases,
// built on the shared grammar, says what every answer must be.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "fuzz_support.h"
#include "platform/seam.h"
#include "mci_command.h"
#include "mci_errors.h"

namespace {

// Opens may name nothing or these copies of the committed fixtures, never a host file.
std::string media_dir;
constexpr std::size_t max_commands = 32;
constexpr std::size_t max_open = 3;  // each open prerolls a real pipeline

const std::set<MCIERROR> known_codes = {
    0, mci_error::unrecognized_keyword, mci_error::unrecognized_command, mci_error::hardware,
    mci_error::invalid_device_name, mci_error::device_open, mci_error::cannot_load_driver,
    mci_error::param_overflow, mci_error::missing_parameter, mci_error::file_not_found,
    mci_error::duplicate_alias, mci_error::invalid_file, mci_error::bad_integer};

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fuzz_fail("cannot read", path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One line of the input: the command text and the reply capacity to send it with.
struct Line {
    std::string text;
    UINT capacity = 128;
};

Line line_of(const std::string& raw) {
    Line line{raw};
    if (raw.size() > 1 && raw[0] == '#') {
        const std::size_t space = raw.find(' ');
        const std::string digits = raw.substr(1, space == std::string::npos ? std::string::npos : space - 1);
        if (!digits.empty() && digits.size() <= 3 && digits.find_first_not_of("0123456789") == std::string::npos) {
            line.capacity = static_cast<UINT>(std::stoi(digits));
            line.text = space == std::string::npos ? "" : raw.substr(space + 1);
        }
    }
    return line;
}

// The aliases this input opened, with the length each reported once asked.
std::map<std::string, long long> open_aliases;

MCIERROR send(const Line& line, std::unique_ptr<char[]>& reply) {
    reply.reset(line.capacity == 0 ? nullptr : new char[line.capacity]);
    if (reply) std::fill(reply.get(), reply.get() + line.capacity, 'x');
    return mciSendStringA(line.text.c_str(), reply.get(), line.capacity, nullptr);
}

void check_status_reply(const MciCommand& c, const Line& line, const char* reply, const std::string& where) {
    const char* end = static_cast<const char*>(std::memchr(reply, '\0', line.capacity));
    FUZZ_REQUIRE(end != nullptr, where);
    const std::string text(reply, end);
    FUZZ_REQUIRE(!text.empty() && text.size() < 20 && text.find_first_not_of("0123456789") == std::string::npos,
                 where + " reply " + printable(text));
    const long long value = std::stoll(text);
    long long& length = open_aliases[c.alias];
    if (c.item == "length") {
        FUZZ_REQUIRE(length < 0 || length == value, where);  // fixed at open
        length = value;
    } else {
        FUZZ_REQUIRE(length < 0 || value <= length, where);
    }
}

void check(const Line& line, MCIERROR result, const char* reply, const std::string& where) {
    FUZZ_REQUIRE(known_codes.count(result) == 1, where + " gave " + std::to_string(result));
    MciCommand c;
    const MCIERROR grammar = parse_mci_command(line.text.c_str(), c);
    if (grammar != 0) {
        FUZZ_REQUIRE(result == grammar, where);
        return;
    }
    const bool is_open = open_aliases.count(c.alias) == 1;
    if (c.verb == "open") {
        if (is_open) {
            FUZZ_REQUIRE(result == mci_error::duplicate_alias, where);
        } else if (names_nothing(c.path)) {
            FUZZ_REQUIRE(result == mci_error::file_not_found, where);
        } else if (fixture_name(c.path, media_dir) == "tone.wav") {
            FUZZ_REQUIRE(result == 0, where);
            open_aliases[c.alias] = -1;
        } else {
            FUZZ_REQUIRE(result == mci_error::invalid_file, where);  // an empty or a junk file
        }
        return;
    }
    if (!is_open) {
        FUZZ_REQUIRE(result == mci_error::invalid_device_name, where);
    } else if (c.verb == "close") {
        FUZZ_REQUIRE(result == 0, where);
        open_aliases.erase(c.alias);
    } else if (c.verb == "status") {
        if (result == 0) {
            check_status_reply(c, line, reply, where);
        } else {
            FUZZ_REQUIRE(result == mci_error::param_overflow || result == mci_error::hardware, where);
        }
    } else {
        FUZZ_REQUIRE(result == 0 || result == mci_error::hardware, where);
    }
}

// Sends the open only when it cannot touch a host file and the input has pipelines to spare.
bool may_send(const Line& line) {
    MciCommand c;
    if (parse_mci_command(line.text.c_str(), c) != 0 || c.verb != "open") return true;
    return open_aliases.size() < max_open && (names_nothing(c.path) || !fixture_name(c.path, media_dir).empty());
}

}  // namespace

// GLib drops a block it allocates in a library constructor. Its frames carry no frame
// pointers, so that block is told apart only by the module; our own objects (pipelines, the
// alias table) are still checked.
extern "C" const char* __lsan_default_suppressions() { return "leak:libglib-2.0.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    media_dir = fixture_dir("media");
    for (const char* name : {"tone.wav", "junk.wav"}) {
        put_fixture(media_dir, name, file_bytes(std::string(LYRICDECK_FUZZ_MEDIA) + "/" + name));
    }
    put_fixture(media_dir, "empty.wav", "");
    // GStreamer starts once, before the first input is timed.
    PlatformParts parts;
    parts.media = true;
    start_platform(parts);
    if (mciSendStringA("close nothing", nullptr, 0, nullptr) != mci_error::invalid_device_name) {
        fuzz_fail("GStreamer did not start", "close nothing");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    open_aliases.clear();
    std::size_t start = 0;
    for (std::size_t n = 0; n < max_commands && start <= input.size(); ++n) {
        const std::size_t lf = std::min(input.find('\n', start), input.size());
        const Line line = line_of(input.substr(start, lf - start));
        start = lf + 1;
        if (!may_send(line)) continue;
        std::unique_ptr<char[]> reply;
        const MCIERROR result = send(line, reply);
        check(line, result, reply.get(), printable(input) + " at command " + printable(line.text));
    }
    // Closing every alias this input opened leaves none behind.
    for (const auto& [alias, length] : open_aliases) {
        // An alias with a blank came in quotes; one with a quote mark came bare.
        const bool bare = alias.find_first_of(" \t") == std::string::npos;
        const std::string name = bare ? alias : "\"" + alias + "\"";
        FUZZ_REQUIRE(mciSendStringA(("close " + name).c_str(), nullptr, 0, nullptr) == 0, printable(alias));
        char reply[128];
        FUZZ_REQUIRE(mciSendStringA(("status " + name + " length").c_str(), reply, sizeof reply, nullptr) ==
                         mci_error::invalid_device_name,
                     printable(alias));
    }
    return 0;
}
