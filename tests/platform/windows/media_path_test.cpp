#include "media_path.h"

#include <gtest/gtest.h>

namespace {

using media_path::Kind;

struct Case {
    const char* path;
    Kind kind;
};

class MediaPathKind : public testing::TestWithParam<Case> {};

TEST_P(MediaPathKind, IsToldFromThePathAsWindowsReadsIt) {
    EXPECT_EQ(media_path::classify(GetParam().path), GetParam().kind) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MediaPathKind,
    testing::Values(
        // Device names, in any case, with a folder, a drive, an extension, a colon or blanks.
        Case{"COM1", Kind::device}, Case{"com9", Kind::device}, Case{"LPT1", Kind::device}, Case{"Lpt9", Kind::device},
        Case{"CON", Kind::device}, Case{"nul", Kind::device}, Case{"AUX", Kind::device}, Case{"PRN", Kind::device},
        Case{"COM1:", Kind::device}, Case{"NUL.mp3", Kind::device}, Case{"con.tar.gz", Kind::device},
        Case{"music\\COM3.wav", Kind::device}, Case{"C:\\songs\\lpt2", Kind::device}, Case{"d:/a/b/Aux.flac", Kind::device},
        Case{"C:NUL", Kind::device}, Case{"CON .mp3", Kind::device}, Case{"PRN ", Kind::device},
        // The device namespace, pipes among it, with either slash.
        Case{"\\\\.\\COM1", Kind::device}, Case{"\\\\.\\pipe\\player", Kind::device}, Case{"//./pipe/x", Kind::device},
        // Names that only look like devices.
        Case{"COM10", Kind::file}, Case{"COM0", Kind::file}, Case{"LPT", Kind::file}, Case{"CONSOLE.mp3", Kind::file},
        Case{"nul\\song.mp3", Kind::file}, Case{"my con.mp3", Kind::file}, Case{"song.COM1", Kind::file},
        Case{"a.wav", Kind::file}, Case{"", Kind::file}, Case{"\\\\server\\share\\NULL.mp3", Kind::file},
        Case{"\\\\?\\C:\\music\\a.mp3", Kind::file},
        // URLs are the media device's business.
        Case{"http://example.com/COM1", Kind::url}, Case{"https://host/stream.mp3", Kind::url},
        Case{"rtsp+tcp://host/a", Kind::url}, Case{"C://music/a.mp3", Kind::file}, Case{"://x", Kind::file}));

}  // namespace
