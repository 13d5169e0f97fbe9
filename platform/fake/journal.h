// The shared record of notable effects of all fakes, in the order they happened.
#pragma once

#include "fake.h"

namespace fake {
/// Empties the journal.
void clear_journal();
/// Empties the log.
void clear_log();
}  // namespace fake
