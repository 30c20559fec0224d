#include <sonatra/automation/scripts/TerminalRunFiles.h>

#include <base/Text.h>

#include <charconv>
#include <string>

namespace sonatra {

std::int32_t terminalExitStatus(std::string_view statusFileText) {
    const std::string trimmed = base::trimmed(statusFileText);
    std::string_view text = trimmed;
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || (plus && text.front() == '-')) return 1;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return 1;
    return value;
}

std::optional<std::int32_t> terminalProcessID(std::string_view pidFileText) {
    const std::string text = base::trimmed(pidFileText);
    std::int32_t pid = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || pid <= 0) return std::nullopt;
    return pid;
}

}  // namespace sonatra
