// The shared record of notable effects of all fakes, in the order they happened.
#pragma once

#include <string>

namespace fake {
/// Appends one line to the journal.
void note(const std::string& line);
/// Empties the journal.
void clear_journal();
}  // namespace fake
