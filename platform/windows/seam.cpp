// The two seam functions that Windows has no single call for.
#include <cstdlib>

#include "platform/seam.h"

int run_console_command(const char* command) { return std::system(command); }

const char* console_device_name() { return "CON"; }
