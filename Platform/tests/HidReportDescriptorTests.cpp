#include <platform/HidReportDescriptor.h>

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(HidReportDescriptorTest, SummarisesDescriptors) {
    struct Case {
        const char* name;
        Bytes descriptor;
        HidReportDescriptorSummary summary;
    };
    const Case cases[] = {
        {"keyboard without ids: 8 modifier bits, a pad byte, six keys",
         {0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0x75, 0x08, 0x95, 0x01, 0x81, 0x01,
          0x95, 0x06, 0x81, 0x00, 0x95, 0x05, 0x75, 0x01, 0x91, 0x02, 0xC0},
         {1, 6, false, 8}},
        {"vendor page of two bytes, numbered reports, the larger one wins",
         {0x06, 0x00, 0xFF, 0x09, 0x0B, 0xA1, 0x01, 0x85, 0x01, 0x75, 0x08, 0x95, 0x03, 0x81, 0x02, 0x85, 0x02, 0x95,
          0x10, 0x81, 0x02, 0xC0},
         {0xFF00, 0x0B, true, 17}},
        {"usages after the application collection do not count",
         {0xA1, 0x01, 0x05, 0x0C, 0x09, 0x01, 0xC0}, {0, 0, false, 0}},
        {"push and pop restore the report size",
         {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x75, 0x08, 0x95, 0x01, 0xA4, 0x75, 0x10, 0x81, 0x02, 0xB4, 0x81, 0x02, 0xC0},
         {1, 2, false, 3}},
        {"an item that runs past the end stops the walk", {0x05, 0x01, 0x09}, {1, 0, false, 0}},
        {"a long item is skipped", {0xFE, 0x02, 0x10, 0xAA, 0xBB, 0x05, 0x0C}, {0x0C, 0, false, 0}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(summarizeHidReportDescriptor(c.descriptor), c.summary) << c.name;
}

TEST(HidReportDescriptorTest, ParsesHidIDs) {
    EXPECT_EQ(parseHidID("0005:0000004C:00000315"), (HidBusID{5, 0x4C, 0x315}));
    EXPECT_EQ(parseHidID("0003:000005AC:0000024F"), (HidBusID{3, 0x5AC, 0x24F}));
    for (const char* bad : {"", "0005:004C", "0005::0315", "0005:004C:0315:1", "zz:004C:0315", "0005:004C:0315 "})
        EXPECT_EQ(parseHidID(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace platform
