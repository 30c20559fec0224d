/*
 * Reads the available memory from /proc/meminfo. The text is split into a table of named byte
 * counts, from which MemAvailable is taken, or else the sum of MemFree and Inactive. Zero stands
 * for an unknown amount: an unreadable file, missing values or an overflowing sum.
 */
#include <platform/MemoryInfo.h>

#include "core/InstalledBackend.h"

#include <base/FileContents.h>

#include <charconv>
#include <limits>
#include <map>
#include <optional>
#include <string>

namespace platform {

namespace {

// "Name:   1234 kB" gives 1234 × 1024 bytes. A line cut short loses its unit, so a value is
// taken only with it.
std::optional<std::uint64_t> kilobyteValue(std::string_view line) {
    // from_chars does not skip spaces, so the padding before the number is passed over first.
    std::size_t position = 0;
    while (position < line.size() && line[position] == ' ') ++position;
    std::uint64_t kilobytes = 0;
    auto [end, error] = std::from_chars(line.data() + position, line.data() + line.size(), kilobytes);
    if (error != std::errc() || end == line.data() + position) return std::nullopt;
    if (std::string_view(end, static_cast<std::size_t>(line.data() + line.size() - end)) != " kB") return std::nullopt;
    // Checked before multiplying, as unsigned overflow would wrap to a small, plausible value.
    if (kilobytes > std::numeric_limits<std::uint64_t>::max() / 1024) return std::nullopt;
    return kilobytes * 1024;
}

class ProcMemoryInfo final : public MemoryInfo {
public:
    std::uint64_t availableBytes() const override {
        const auto contents = base::readTextFileIfReadable("/proc/meminfo");
        return contents ? availableBytesFromMeminfo(*contents) : 0;
    }
};

}  // namespace

std::uint64_t availableBytesFromMeminfo(std::string_view text) {
    // The keys are views into text, so the map must not outlive it. Lines without a colon or a
    // valid kB value are left out, and the first of two equal names wins.
    std::map<std::string_view, std::uint64_t> values;
    while (!text.empty()) {
        const std::size_t lineEnd = text.find('\n');
        std::string_view line = text.substr(0, lineEnd);
        text = lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd + 1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        if (auto bytes = kilobyteValue(line.substr(colon + 1))) values.emplace(line.substr(0, colon), *bytes);
    }
    if (auto available = values.find("MemAvailable"); available != values.end()) return available->second;
    // Estimate without MemAvailable: 1000 kB free and 500 kB inactive give 1536000 bytes. Both
    // values are required.
    auto free = values.find("MemFree");
    auto inactive = values.find("Inactive");
    if (free == values.end() || inactive == values.end()) return 0;
    if (free->second > std::numeric_limits<std::uint64_t>::max() - inactive->second) return 0;
    return free->second + inactive->second;
}

const MemoryInfo& MemoryInfo::current() { return detail::installedBackend<MemoryInfo>().current([] { return std::make_shared<ProcMemoryInfo>(); }); }

void MemoryInfo::setCurrent(std::shared_ptr<const MemoryInfo> info) { detail::installedBackend<MemoryInfo>().install(std::move(info)); }

}  // namespace platform
