#include <pellucor/HexByteParser.h>
#include <pellucor/PacketLoggerLineParser.h>

#include "PellucorTestSupport.h"

#include <base/Text.h>

#include <gtest/gtest.h>

namespace pellucor {
namespace {

using namespace pellucor_test;

// The packet logger's fixed-width head: time stamp, direction and address in 54 characters.
std::string head(const std::string& address, const std::string& direction = "RECV") {
    std::string text = "Dec 17 03:43:26.123  " + direction + "  " + address;
    text.resize(54, ' ');
    return text;
}

TEST(PacketLoggerLineParserTest, HexRunsOfTwoAsciiDigitsAreBytes) {
    const std::pair<std::string, std::string> cases[] = {
        {"1B 23 00", "1B 23 00"},
        {"1B23", ""},
        {"1B23 00", "00"},
        {"0x1B", "1B"},
        {"12:34:56.789", "12 34 56"},
        {"ab CD eF", "AB CD EF"},
        {"g1 1g 123", ""},
        {"", ""},
        {"\xEF\xBC\x91\xEF\xBC\xA2", ""},             // full-width 1B
        {"1\xEF\xBC\xA2 23", "23"},                   // ASCII 1 with a full-width B
        {"\xEF\xBD\x86\xEF\xBD\x86 ff", "FF"},        // full-width ff, then ASCII ff
        {"1B\xEF\xBC\x90", ""},                       // a full-width 0 lengthens the run
        {"1B\xEF\xBC\xBA", "1B"},                     // a full-width Z separates
        {"1B\xFF" "2C\xC3", "1B 2C"},                 // bytes that are no UTF-8 separate
        {"\xC3\xA9" "1B\xE2\x80\x83" "2C", "1B 2C"},     // é and an em space separate
    };
    for (const auto& [text, bytes] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(HexByteParser::parseBytes(text), hex(bytes));
    }
}

TEST(PacketLoggerLineParserTest, Lines) {
    struct Case {
        const char* name;
        std::optional<std::string> address;
        std::string line;
        std::optional<std::string> payload;  // none: no packet
    };
    const std::string volumeUp = "40 20 09 00 05 00 04 00 1B 23 00 00 02";
    // A head of 54 graphemes in more bytes (an accent made of two code points, a flag), so that
    // cutting it by bytes would land inside the address.
    std::string wideHead = "Dec 17 e\xCC\x81t\xC3\xA9 \xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";
    wideHead += std::string(54 - 6 - remote.size() - base::graphemeCount(wideHead), ' ') + " RECV " + remote;
    // Fewer than 55 graphemes in more than 54 bytes.
    std::string wideShort;
    for (int i = 0; i < 12; ++i) wideShort += "\xE2\x98\x95";  // hot beverage
    wideShort += " \xC3\xA9\xC3\xA9\xC3\xA9 RECV 1B 23 00";
    const Case cases[] = {
        {"the example line", remote, head(remote) + " " + volumeUp, volumeUp},
        {"no RECV", std::nullopt, head(remote, "SEND") + " " + volumeUp, std::nullopt},
        {"recv in lower case", std::nullopt, "recv 1B 23", "1B 23"},
        {"Recv in mixed case", std::nullopt, head(remote, "Recv") + " 08 00", "08 00"},
        {"no filter, any address", std::nullopt, head("11:22:33:44:55:66") + " 08 00", "08 00"},
        {"empty filter, any address", "", head("11:22:33:44:55:66") + " 08 00", "08 00"},
        {"another remote", remote, head("11:22:33:44:55:66") + " 08 00", std::nullopt},
        {"the all-zero address", remote, head("00:00:00:00:00:00") + " 08 00", "08 00"},
        {"address in lower case", remote, head("aa:bb:cc:dd:ee:ff") + " 08 00", std::nullopt},
        {"short line", std::nullopt, "RECV 1B 23", "1B 23"},
        {"short line with a byte before RECV", std::nullopt, "AB RECV 0A", "0A"},
        {"short line reads an address after RECV", std::nullopt, "RECV " + remote + " 01", "AA BB CC DD EE FF 01"},
        {"54 characters: the short rule", std::nullopt, head(remote), "AA BB CC DD EE FF"},
        {"55 characters ending in a digit", std::nullopt, head(remote) + "7", std::nullopt},
        {"56 characters", std::nullopt, head(remote) + "7F", "7F"},
        {"long line, address after the head", std::nullopt, head("") + " " + remote + " 08 00", "AA BB CC DD EE FF 08 00"},
        {"0x prefix", std::nullopt, "RECV 0x1B", "1B"},
        {"time stamp in the region", std::nullopt, "RECV 12:34:56.789", "12 34 56"},
        {"joined digits", std::nullopt, "RECV 1B23 00", "00"},
        {"full-width digits", std::nullopt, "RECV \xEF\xBC\x91\xEF\xBC\xA2 23", "23"},
        {"nothing in the region", std::nullopt, "RECV ok", std::nullopt},
        {"long head of graphemes", remote, wideHead + volumeUp, volumeUp},
        {"short in graphemes, long in bytes", std::nullopt, wideShort, "1B 23 00"},
    };
    ASSERT_EQ(base::graphemeCount(wideHead), 54u);
    ASSERT_GT(wideHead.size(), 54u);
    ASSERT_LT(base::graphemeCount(wideShort), 55u);
    ASSERT_GT(wideShort.size(), 55u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto packet = PacketLoggerLineParser{c.address}.parseLine(c.line);
        ASSERT_EQ(packet.has_value(), c.payload.has_value());
        if (!packet) continue;
        EXPECT_EQ(packet->payload, hex(*c.payload));
        EXPECT_EQ(packet->sourceLine, c.line);
    }
}

TEST(PacketLoggerLineParserTest, ParseLinesKeepsTheOrderOfAcceptedLines) {
    const PacketLoggerLineParser parser{remote};
    EXPECT_TRUE(parser.parseLines(std::vector<std::string>{}).empty());
    const std::vector<std::string> lines = {remote + " RECV 08 00", remote + " SEND 01 02", remote + " RECV 00 00",
                                            "11:22:33:44:55:66 RECV 05 05"};
    EXPECT_EQ(parser.parseLines(lines), (std::vector<PellucorPacket>{{hex("08 00"), lines[0]}, {hex("00 00"), lines[2]}}));
}

}  // namespace
}  // namespace pellucor
