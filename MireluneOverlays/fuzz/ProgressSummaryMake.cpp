// The progress summary of any transcript, running or completed: never idle, never an empty
// identity.
#include <mireluneoverlays/console/AutomationConsoleProgressSummary.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool isCompleted = data[0] & 1;
    const std::string transcript(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto summary = mireluneoverlays::AutomationConsoleProgressSummary::make(transcript, "Fallback", "Starting…", isCompleted);
    if (summary.state == mireluneoverlays::AutomationConsoleProgressState::idle || summary.identity.empty()) std::abort();
    return 0;
}
