// The two seam functions that Windows has no single call for.
#include <cstdio>
#include <cstdlib>

#include "console_region.h"
#include "console_streams.h"
#include "platform/seam.h"

int run_console_command(const char* command) { return console_region::resize(command); }

const char* console_device_name() { return "CON"; }

void end_process(int code) {
    flush_console_text();
    std::fflush(nullptr);
    console_region::give_back();
    std::_Exit(code);
}
