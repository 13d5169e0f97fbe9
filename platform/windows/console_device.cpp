// The console device's name for freopen. The other seam functions live with what they act on:
// run_console_command with the console region, end_process with the console streams.
#include "platform/seam.h"

const char* console_device_name() { return "CON"; }
