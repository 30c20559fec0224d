/*
 * Feeds reply bodies to BatchTranscriptionPollReply::parse and checks the status and error text
 * that come back, or the base::Error thrown for a body that is not JSON.
 */
#include <sonatra/cloud/BatchTranscriptionPollReply.h>

#include <base/Error.h>

#include <gtest/gtest.h>

#include <string>

namespace sonatra {
namespace {

using Status = BatchTranscriptionPollReply::Status;

TEST(BatchTranscriptionPollReplyTest, TheStatusDecidesAndABodyThatIsNoJSONThrows) {
    // An error text is kept when the status is error and the text is a string: {"code":3} gives
    // failed without a text, and the one beside "processing" is dropped. Case counts, so
    // "Completed" stays pending, as does JSON that is no object.
    const std::pair<std::string, BatchTranscriptionPollReply> cases[] = {
        {R"({"status":"completed","text":"hi"})", {Status::completed, std::nullopt}},
        {R"({"status":"error","error":"Audio too short"})", {Status::failed, "Audio too short"}},
        {R"({"status":"error","error":{"code":3}})", {Status::failed, std::nullopt}},
        {R"({"status":"error"})", {Status::failed, std::nullopt}},
        {R"({"status":"queued"})", {Status::pending, std::nullopt}},
        {R"({"status":"processing","error":"not yet"})", {Status::pending, std::nullopt}},
        {R"({"status":"Completed"})", {Status::pending, std::nullopt}},
        {R"({"status":7})", {Status::pending, std::nullopt}},
        {R"({"id":"x"})", {Status::pending, std::nullopt}},
        {R"(["completed"])", {Status::pending, std::nullopt}},
    };
    for (const auto& [body, expected] : cases)
        EXPECT_EQ(BatchTranscriptionPollReply::parse(base::Bytes(body.begin(), body.end())), expected) << body;
    // An object cut off before its brace must throw, although its status could already be read.
    for (const std::string body : {R"({"status":"completed")", "", "\xff\xfe"})
        EXPECT_THROW(BatchTranscriptionPollReply::parse(base::Bytes(body.begin(), body.end())), base::Error) << body;
}

}  // namespace
}  // namespace sonatra
