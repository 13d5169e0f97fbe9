#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <iostream>

#include "system.h"

namespace {

std::string utf8_of(const wchar_t* wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string text(static_cast<std::size_t>(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
    return text;
}

}  // namespace

// argv holds the names in the ANSI code page, which cannot hold every script: the wide command
// line does.
std::vector<std::string> utf8_arguments(int, char**) {
    std::vector<std::string> args;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return args;
    for (int i = 1; i < count; ++i) args.push_back(utf8_of(wide[i]));
    LocalFree(wide);
    return args;
}

std::filesystem::path folder_path(const std::string& utf8) {
    const std::filesystem::path given = std::filesystem::u8path(utf8);
    std::error_code ec;
    // Made whole first: the long form takes no "..", no "/" and no relative parts.
    const std::wstring full = std::filesystem::absolute(given, ec).wstring();
    if (ec || full.rfind(L"\\\\?\\", 0) == 0) return ec ? given : std::filesystem::path(full);
    if (full.rfind(L"\\\\", 0) == 0) return std::filesystem::path(L"\\\\?\\UNC\\" + full.substr(2));
    return std::filesystem::path(L"\\\\?\\" + full);
}

void prepare_console() { SetConsoleOutputCP(CP_UTF8); }

void keep_own_console_open() {
    DWORD ids[2];
    DWORD mode = 0;
    // Two or more: the console is a command prompt's, which stays after the program. And Enter
    // can only come when the input is the console.
    if (GetConsoleProcessList(ids, 2) != 1 || GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) == 0) return;
    std::cout << "Press Enter to close this window." << std::flush;
    (void)std::getchar();
}

bool output_is_terminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

// Windows names cannot hold a double quote.
ListStyle system_list_style() { return {'\\', "\r\n", ""}; }
