// start_platform in the tests: the fakes have no parts to start and need no give-back, since
// every test resets them (fake::reset_all). The call goes into the journal, with the parts
// named in the order that the real layer starts them.
#include <string>

#include "fake.h"

void start_platform(const PlatformParts& parts) {
    std::string line = "start";
    const std::pair<bool, const char*> named[] = {{parts.text, " text"},   {parts.console, " console"},
                                                  {parts.keys, " keys"},   {parts.window, " window"},
                                                  {parts.desktop, " desktop"}, {parts.media, " media"}};
    for (const auto& [wanted, name] : named) {
        if (wanted) line += name;
    }
    fake::note(line);
}
