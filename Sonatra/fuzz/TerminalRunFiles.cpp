// The status and process-id files are written in the user's window and may hold anything: both
// readers take any text (as the run reads it: empty unless UTF-8) without crashing, and a process
// id is never 0 or below.
#include <sonatra/automation/scripts/TerminalRunFiles.h>

#include <base/Utf8.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!base::isValidUtf8(text)) text = {};
    sonatra::terminalExitStatus(text);
    if (const auto pid = sonatra::terminalProcessID(text); pid && *pid <= 0) std::abort();
    return 0;
}
