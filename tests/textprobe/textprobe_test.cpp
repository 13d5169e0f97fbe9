#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

namespace {

struct ProbeRun {
    std::string terminal;  // what reached the console
    std::string redirected;  // what reached the file standard output was sent to
    int exit_code = -1;
};

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs textprobe in a fresh folder holding `lyrics` as Moonfall.lrc (none when empty), with a
// pseudo-terminal as its controlling terminal. Standard output goes to the terminal, or to a
// file when `redirect`; standard input is a pipe carrying `stdin_text`.
// `make_input`, when given, makes Moonfall.lrc some other kind of file in that folder.
ProbeRun run_textprobe(const std::optional<std::string>& lyrics, bool redirect, const std::string& stdin_text = "",
                       const std::function<void(const std::filesystem::path&)>& make_input = nullptr) {
    const auto dir = std::filesystem::temp_directory_path() / ("textprobe-" + std::to_string(getpid()) + "-" +
                                                                std::to_string(std::rand()));
    std::filesystem::create_directories(dir);
    if (lyrics) {
        std::ofstream(dir / "Moonfall.lrc", std::ios::binary) << *lyrics;
    }
    if (make_input) {
        make_input(dir / "Moonfall.lrc");
    }
    const auto out_file = dir / "out.txt";

    int master = -1;
    int slave = -1;
    termios raw{};
    cfmakeraw(&raw);  // bytes through unchanged, so the test sees exactly what was written
    ProbeRun run;
    if (openpty(&master, &slave, nullptr, &raw, nullptr) != 0) {
        ADD_FAILURE() << "openpty failed";
        return run;
    }
    int in_pipe[2];
    if (pipe(in_pipe) != 0) {
        ADD_FAILURE() << "pipe failed";
        return run;
    }
    if (write(in_pipe[1], stdin_text.data(), stdin_text.size()) != static_cast<ssize_t>(stdin_text.size())) {
        ADD_FAILURE() << "write to pipe failed";
    }
    close(in_pipe[1]);

    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        dup2(in_pipe[0], 0);
        int out = redirect ? open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644) : slave;
        dup2(out, 1);
        dup2(slave, 2);
        close(master);
        if (chdir(dir.c_str()) != 0) _exit(126);
        execl(TEXTPROBE_PATH, "textprobe", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(slave);
    close(in_pipe[0]);
    char buf[4096];
    for (;;) {
        ssize_t n = read(master, buf, sizeof buf);
        if (n > 0) {
            run.terminal.append(buf, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // EIO once the child and every copy of the terminal are gone
        }
    }
    close(master);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (redirect) run.redirected = slurp(out_file);
    std::filesystem::remove_all(dir);
    return run;
}

const std::string multi_script =
    "[ti:Moonfall]\r\n[00:01.00]月亮 月が 달이\r\n[00:02.00]Луна Φεγγάρι القمر\r\n[00:03.00]déjà vu 🌙";

TEST(Textprobe, PrintsTheLyricsWithTextModeLineEndsThenEnd) {
    ProbeRun run = run_textprobe(multi_script, false);
    EXPECT_EQ(run.terminal,
              "[ti:Moonfall]\n[00:01.00]月亮 月が 달이\n[00:02.00]Луна Φεγγάρι القمر\n[00:03.00]déjà vu 🌙\nEnd\n");
    EXPECT_EQ(run.exit_code, 0);
}

TEST(Textprobe, LyricsGoToRedirectedOutputAndEndToTheTerminal) {
    ProbeRun run = run_textprobe("a\nb\n", true);
    EXPECT_EQ(run.redirected, "a\nb\n");
    EXPECT_EQ(run.terminal, "End\n");
    EXPECT_EQ(run.exit_code, 0);
}

TEST(Textprobe, ReadsLikeWindowsTextMode) {
    struct Case {
        std::optional<std::string> file;
        std::string printed;
    };
    const Case cases[] = {
        {std::string(""), ""},                                  // empty file
        {std::nullopt, ""},                                     // missing file
        {std::string("one\n\ntwo\n"), "one\n\ntwo\n"},          // no extra line at the end
        {std::string("a\rb\r\nc\x1A" "d\nnever\n"), "a\rb\nc\n"},  // lone CR kept, Ctrl+Z ends the input
    };
    for (const Case& c : cases) {
        ProbeRun run = run_textprobe(c.file, true);
        EXPECT_EQ(run.redirected, c.printed);
        EXPECT_EQ(run.terminal, "End\n");
        EXPECT_EQ(run.exit_code, 0);
    }
}

TEST(Textprobe, NeverReadsTheStandardInputItWasGiven) {
    ProbeRun run = run_textprobe(std::nullopt, false, "intruder\n");
    EXPECT_EQ(run.terminal, "End\n");
}

TEST(Textprobe, InputThatIsNoRegularFileCountsAsMissing) {
    // A FIFO would block the open, /dev/zero would never end: both must print just "End".
    const std::function<void(const std::filesystem::path&)> makers[] = {
        [](const std::filesystem::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
        [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
        [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
    };
    for (const auto& make : makers) {
        ProbeRun run = run_textprobe(std::nullopt, true, "intruder\n", make);
        EXPECT_EQ(run.redirected, "");
        EXPECT_EQ(run.terminal, "End\n");
        EXPECT_EQ(run.exit_code, 0);
    }
}

TEST(Textprobe, KeepsAByteOrderMark) {
    ProbeRun run = run_textprobe(std::string("\xEF\xBB\xBF[00:01.00]a\r\n"), true);
    EXPECT_EQ(run.redirected, "\xEF\xBB\xBF[00:01.00]a\n");
}

}  // namespace
