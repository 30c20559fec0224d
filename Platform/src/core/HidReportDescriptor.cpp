/*
 * Extracts a few facts from HID data: the three numbers of an id string, and a summary of a binary
 * report descriptor. The summary comes from a single walk over the descriptor's items. Global
 * items update a running state, and each input item adds its bits to the total of the report id in
 * force at that point. After the walk the largest total becomes the maximum input report size.
 */
#include <platform/HidReportDescriptor.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <vector>

namespace platform {

namespace {

enum ItemType : std::uint8_t { mainItem = 0, globalItem = 1, localItem = 2 };
constexpr std::uint8_t usagePageTag = 0x0, reportSizeTag = 0x7, reportIDTag = 0x8, reportCountTag = 0x9, pushTag = 0xA, popTag = 0xB;
constexpr std::uint8_t usageTag = 0x0;
constexpr std::uint8_t inputTag = 0x8, collectionTag = 0xA;
constexpr std::uint32_t applicationCollection = 0x01;
constexpr std::uint8_t longItemPrefix = 0xFE;

// The part of the global state that push and pop save and restore here. Report id 0 stands for
// reports without an id.
struct Globals {
    std::uint32_t reportSize = 0;
    std::uint32_t reportCount = 0;
    std::uint32_t reportID = 0;
};

}  // namespace

// Takes exactly three hexadecimal parts: "0003:00001234:0000ABCD" gives 3, 4660 and 43981. An
// empty part, a "0x" prefix or a fourth part gives nullopt, since from_chars must consume each
// part to its end.
std::optional<HidBusID> parseHidID(std::string_view text) {
    std::int64_t parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::size_t end = i < 2 ? text.find(':') : text.size();
        if (end == std::string_view::npos || end == 0) return std::nullopt;
        auto [rest, error] = std::from_chars(text.data(), text.data() + end, parts[i], 16);
        if (error != std::errc() || rest != text.data() + end) return std::nullopt;
        text.remove_prefix(i < 2 ? end + 1 : end);
    }
    return HidBusID{parts[0], parts[1], parts[2]};
}

HidReportDescriptorSummary summarizeHidReportDescriptor(std::span<const std::uint8_t> descriptor) {
    HidReportDescriptorSummary summary;
    bool seenApplication = false, seenUsagePage = false, seenUsage = false;
    Globals globals;
    std::vector<Globals> stack;
    std::map<std::uint32_t, std::uint64_t> inputBits;  // by report id

    for (std::size_t at = 0; at < descriptor.size();) {
        const std::uint8_t prefix = descriptor[at];
        if (prefix == longItemPrefix) {
            if (at + 1 >= descriptor.size()) break;
            // A long item has three bytes before its data: the prefix, the data length and a tag.
            // It is skipped whole.
            at += 3 + descriptor[at + 1];
            continue;
        }
        // The low two bits code the data size, with 3 meaning four bytes. For the bytes 75 08 the
        // size is 1, the type 1 (global) and the tag 7, so the report size becomes 8.
        const std::size_t size = (prefix & 0x3) == 3 ? 4 : (prefix & 0x3);
        // A truncated item ends the walk; what was gathered before it still goes into the summary.
        if (at + 1 + size > descriptor.size()) break;
        std::uint32_t data = 0;
        for (std::size_t i = 0; i < size; ++i) data |= static_cast<std::uint32_t>(descriptor[at + 1 + i]) << (8 * i);
        const auto type = static_cast<std::uint8_t>((prefix >> 2) & 0x3);
        const auto tag = static_cast<std::uint8_t>(prefix >> 4);
        at += 1 + size;

        if (type == globalItem) {
            // Only the first usage page and the first usage ahead of the first application
            // collection count as primary.
            if (tag == usagePageTag && !seenApplication && !seenUsagePage) summary.primaryUsagePage = data, seenUsagePage = true;
            if (tag == reportSizeTag) globals.reportSize = data;
            if (tag == reportCountTag) globals.reportCount = data;
            if (tag == reportIDTag) globals.reportID = data, summary.usesReportIDs = true;
            if (tag == pushTag) stack.push_back(globals);
            if (tag == popTag && !stack.empty()) globals = stack.back(), stack.pop_back();
        } else if (type == localItem) {
            if (tag == usageTag && !seenApplication && !seenUsage) summary.primaryUsage = data & 0xFFFF, seenUsage = true;
        } else if (type == mainItem) {
            if (tag == collectionTag && data == applicationCollection) seenApplication = true;
            // Widening before the multiplication keeps two large 32-bit values from wrapping.
            if (tag == inputTag) inputBits[globals.reportID] += static_cast<std::uint64_t>(globals.reportSize) * globals.reportCount;
        }
    }
    std::uint64_t largest = 0;
    // Bits are rounded up to whole bytes: 12 bits give (12 + 7) / 8 = 2, and the id byte, where
    // ids are used, makes it 3.
    for (const auto& [id, bits] : inputBits) largest = std::max(largest, (bits + 7) / 8);
    summary.maxInputReportSize = static_cast<std::int64_t>(largest) + (summary.usesReportIDs ? 1 : 0);
    return summary;
}

}  // namespace platform
