// Until the GStreamer layer lands: every media command is refused.
#include "../common/mci_errors.h"
#include "platform/seam.h"

MCIERROR mciSendStringA(const char*, char*, UINT, HWND) { return mci_error::cannot_load_driver; }
