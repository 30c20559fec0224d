#include "runtime/SonatraTestSupport.h"

#include <sonatra/audio/PCMFrame.h>

#include <base/JsonCoding.h>

#include <gtest/gtest.h>

#include <unordered_set>

namespace sonatra {
namespace {

using testing::frameOf;

TEST(PCMFrameTest, JSONHoldsTheFourKeysInOrderWithTheBytesInBase64) {
    const PCMFrame frame = frameOf({1, -2, 300}, 16000, 1);
    const std::string text = base::writeJson(base::encode(frame));
    EXPECT_EQ(text, R"({"pcm16LittleEndian":"AQD+/ywB","sampleRate":16000.0,"channelCount":1,"sampleCount":3})");
    EXPECT_EQ(base::decode<PCMFrame>(base::parseJson(text)), frame);
    const PCMFrame empty{{}, 44100.5, 2, 0};
    EXPECT_EQ(base::decode<PCMFrame>(base::encode(empty)), empty);
}

TEST(PCMFrameTest, DecodingFailsWithoutAnyKeyOrWithBadBytes) {
    const base::Json complete = base::encode(frameOf({1, 2}));
    for (const char* key : {"pcm16LittleEndian", "sampleRate", "channelCount", "sampleCount"}) {
        SCOPED_TRACE(key);
        base::Json json = complete;
        json.erase(key);
        try {
            base::decode<PCMFrame>(json);
            ADD_FAILURE() << "decoded without " << key;
        } catch (const base::DecodingError& error) {
            EXPECT_EQ(error.kind(), base::DecodingError::Kind::keyNotFound);
        }
    }
    struct Case {
        const char* key;
        base::Json value;
        base::DecodingError::Kind kind;
    };
    const Case cases[] = {
        {"pcm16LittleEndian", "not base64!", base::DecodingError::Kind::dataCorrupted},
        {"pcm16LittleEndian", base::Json::array({1, 0}), base::DecodingError::Kind::typeMismatch},
        {"channelCount", 1.5, base::DecodingError::Kind::dataCorrupted},
        {"sampleRate", "16000", base::DecodingError::Kind::typeMismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        base::Json json = complete;
        json[c.key] = c.value;
        try {
            base::decode<PCMFrame>(json);
            ADD_FAILURE() << "decoded a bad " << c.key;
        } catch (const base::DecodingError& error) {
            EXPECT_EQ(error.kind(), c.kind);
            EXPECT_EQ(error.codingPathText(), c.key);
        }
    }
}

TEST(PCMFrameTest, EqualFramesHashAlikeAndEveryFieldTells) {
    const PCMFrame frame = frameOf({1, 2, 3, 4}, 16000, 2);
    std::vector<PCMFrame> others(4, frame);
    others[0].pcm16LittleEndian[0] = 9;
    others[1].sampleRate = 8000;
    others[2].channelCount = 1;
    others[3].sampleCount = 4;
    std::unordered_set<std::size_t> hashes{std::hash<PCMFrame>{}(frame)};
    for (const PCMFrame& other : others) {
        EXPECT_NE(other, frame);
        hashes.insert(std::hash<PCMFrame>{}(other));
    }
    EXPECT_EQ(hashes.size(), 5u);
    EXPECT_EQ(std::hash<PCMFrame>{}(frameOf({1, 2, 3, 4}, 16000, 2)), std::hash<PCMFrame>{}(frame));
    EXPECT_EQ((PCMFrame{{}, 16000, 1, 0}), (PCMFrame{{}, 16000, 1, 0}));
}

}  // namespace
}  // namespace sonatra
