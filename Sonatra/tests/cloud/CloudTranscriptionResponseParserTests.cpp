/*
 * Feeds literal reply bodies to the parser's three entry points, for general replies, event
 * streams and Deepgram, and compares the complete result. One const parser serves all the tests.
 */
#include <sonatra/cloud/CloudTranscriptionResponseParser.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

using platform::testing::bytes;

const CloudTranscriptionResponseParser parser;

TEST(CloudTranscriptionResponseParserTest, Parse) {
    // Results list text, confidence and language in that order. The search goes into nested
    // objects and arrays and skips values that are not strings, so a text of 5 gives way to the
    // transcript "x". Deepgram's nesting yields an empty text here, and true does not count as a
    // confidence.
    struct Case {
        std::string body;
        TranscriptionResult expected;
    } cases[] = {
        {"  plain words \n", {"plain words"}},
        {R"({"text":""})", {""}},  // a recognised silence stays silent
        {R"({"text":"   "})", {""}},
        {R"("a bare string")", {"\"a bare string\""}},
        {R"({"result":{"text":"  hi  "}})", {"hi"}},
        {R"([{"id":1},{"transcript":"second"}])", {"second"}},
        {R"({"text":5,"transcript":"x"})", {"x"}},
        {R"({"choices":[{"message":{"content":"chat text"}}]})", {"chat text"}},
        {R"({"results":{"channels":[{"alternatives":[{"transcript":"deep"}]}]}})", {""}},
        {R"({"text":"t","language":7,"confidence":1})", {"t", 1.0, std::nullopt}},
        {R"({"text":"t","language":"de","confidence":true})", {"t", std::nullopt, "de"}},
        {"\xff\xfe", {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(parser.parse(bytes(c.body)), c.expected) << c.body;
}

TEST(CloudTranscriptionResponseParserTest, StreamFragments) {
    // Fragments are joined with a space. [DONE] does not end the reading, and lines that are not
    // JSON or hold the text deeper down are skipped.
    struct Case {
        std::string body;
        std::string text;
    } cases[] = {
        {"data: {\"text\":\"Hello\"}\ndata: [DONE]\ndata: {\"text\":\"world\"}\n", "Hello world"},
        {"data: {\"text\":\"Hello\"}\r\n\r\ndata: not json\r\ndata: {\"delta\":{\"text\":\"x\"}}\r\ndata:{\"text\":\"again\"}\r\n", "Hello again"},
        {"event: done\n\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(parser.parseStreamFragments(bytes(c.body)), TranscriptionResult{c.text}) << c.body;
}

TEST(CloudTranscriptionResponseParserTest, Deepgram) {
    // The transcript keeps its spaces, and the channel's language wins over the outer one.
    struct Case {
        std::string body;
        TranscriptionResult expected;
    } cases[] = {
        {R"({"results":{"channels":[{"alternatives":[{"transcript":" hi ","confidence":0.5}]}]}})", {" hi ", 0.5}},
        {R"({"results":{"detected_language":"fr","channels":[{"detected_language":"de","alternatives":[{"transcript":"x"}]}]}})",
         {"x", std::nullopt, "de"}},
        {R"({"results":{"channels":[]}})", {""}},
        {R"([1,2])", {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(parser.parseDeepgram(bytes(c.body)), c.expected) << c.body;
    // Unlike parse, which takes such a body as plain text, this throws when the body is not JSON.
    EXPECT_ANY_THROW(parser.parseDeepgram(bytes("not json")));
}

}  // namespace
}  // namespace sonatra
