#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

// What the HID manager reads of a report descriptor.
struct HidReportDescriptorSummary {
    // The first Usage Page and Usage items before the first Application collection; 0 when absent.
    std::int64_t primaryUsagePage = 0;
    std::int64_t primaryUsage = 0;
    bool usesReportIDs = false;
    // The largest input report in bytes, its id byte included when reports carry ids.
    std::int64_t maxInputReportSize = 0;

    friend bool operator==(const HidReportDescriptorSummary&, const HidReportDescriptorSummary&) = default;
};

// The kernel's HID_ID property, "bus:vendor:product" in hexadecimal ("0005:0000004C:00000315").
struct HidBusID {
    std::int64_t bus = 0, vendor = 0, product = 0;
    friend bool operator==(const HidBusID&, const HidBusID&) = default;
};
std::optional<HidBusID> parseHidID(std::string_view text);

// Reads the descriptor's items up to its end or to the first item that runs past it.
HidReportDescriptorSummary summarizeHidReportDescriptor(std::span<const std::uint8_t> descriptor);

}  // namespace platform
