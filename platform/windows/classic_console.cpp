#include "classic_console.h"

namespace classic_console {

namespace {

// Windows paths hold no double quotes, so quoting each is enough.
std::wstring quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

}  // namespace

Decision decide(const Inputs& inputs, const std::function<Started(const StartRequest&)>& start) {
    Decision decision;
    if (inputs.restarted || inputs.window_class != pseudo_console_class || inputs.program.empty()) return decision;
    std::wstring host = inputs.system_folder;
    if (!host.empty() && host.back() != L'\\') host += L'\\';
    host += L"conhost.exe";
    decision.start_requested = true;
    decision.request = StartRequest{host, quoted(host) + L" " + quoted(inputs.program), inputs.folder};
    decision.end_here = start(decision.request) == Started::running;
    return decision;
}

}  // namespace classic_console
