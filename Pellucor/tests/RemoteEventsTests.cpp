#include <pellucor/PellucorEvent.h>

#include "PellucorTestSupport.h"

#include <gtest/gtest.h>

namespace pellucor {
namespace {

using namespace pellucor_test;

TEST(RemoteEventsTest, VoiceFrameHoldsExactlyTheBytesItDeclares) {
    struct Case {
        const char* name;
        Bytes raw;
        std::optional<Bytes> packet;  // none: no frame
    };
    Bytes longest(256, 0xAB);
    longest[0] = 0xFF;
    const Case cases[] = {
        {"empty", {}, std::nullopt},
        {"length 0", {0x00}, Bytes{}},
        {"three bytes declaring three", {0x03, 0xB8, 0x01}, std::nullopt},
        {"whole frame", {0x03, 0xB8, 0x01, 0x02}, Bytes{0xB8, 0x01, 0x02}},
        {"trailing bytes dropped", {0x03, 0xB8, 0x01, 0x02, 0x7F, 0x7F}, Bytes{0xB8, 0x01, 0x02}},
        {"FF with 255 bytes", Bytes(longest.begin(), longest.end() - 1), std::nullopt},
        {"FF with 256 bytes", longest, Bytes(255, 0xAB)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto built = RemoteVoiceFrame::fromRawBytes(c.raw);
        ASSERT_EQ(built.has_value(), c.packet.has_value());
        if (!built) continue;
        EXPECT_EQ(built->declaredByteCount(), static_cast<std::int64_t>(c.packet->size()));
        EXPECT_EQ(built->packetBytes(), *c.packet);
        EXPECT_EQ(built->rawBytes(), Bytes(c.raw.begin(), c.raw.begin() + static_cast<std::ptrdiff_t>(c.packet->size()) + 1));
    }
}

TEST(RemoteEventsTest, EventsAreEqualByCaseAndPayload) {
    EXPECT_EQ(pressed(RemoteCommand::select), pressed(RemoteCommand::select));
    EXPECT_NE(pressed(RemoteCommand::select), released(RemoteCommand::select));
    EXPECT_NE(pressed(RemoteCommand::select), pressed(RemoteCommand::up));
    EXPECT_EQ(started(), started());
    EXPECT_NE(started(), ended());
    EXPECT_EQ(frame("02 B8 01"), frame("02 B8 01 FF"));
    EXPECT_NE(frame("02 B8 01"), frame("02 B8 02"));
    EXPECT_NE(frame("00"), started());
}

TEST(RemoteEventsTest, ButtonPhaseRawValuesAreLowerCase) {
    EXPECT_EQ(base::fromRawValue<RemoteButtonPhase>("pressed"), RemoteButtonPhase::pressed);
    EXPECT_EQ(base::fromRawValue<RemoteButtonPhase>("released"), RemoteButtonPhase::released);
    EXPECT_EQ(base::fromRawValue<RemoteButtonPhase>("Pressed"), std::nullopt);
    EXPECT_EQ(base::fromRawValue<RemoteButtonPhase>("RELEASED"), std::nullopt);
}

}  // namespace
}  // namespace pellucor
