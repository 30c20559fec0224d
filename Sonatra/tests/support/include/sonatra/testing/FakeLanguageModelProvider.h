#pragma once

#include <sonatra/testing/FakeHttpServer.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace sonatra::testing {

// A language-model service on a FakeHttpServer, under the base path "/v1": chat completions
// (POST /v1/chat/completions), messages (POST /v1/messages) and the model list (GET
// /v1/models). It checks each request the way the services do (method, path, content type,
// key, body) and answers in each protocol's documented shape, or with that API's error.
class FakeLanguageModelProvider {
public:
    explicit FakeLanguageModelProvider(std::string apiKey = "sk-fake-key-0123456789");

    // http://127.0.0.1:<port>/v1
    base::URL baseURL() const;
    const std::vector<RecordedRequest>& requests() const { return server_.requests(); }
    FakeHttpServer& server() { return server_; }

    std::string answer = "Hello there.";  // the answer text; inside {"transcription": …} when a schema is asked for
    std::string thinking = "The user greets me.";  // the thinking block of a messages answer
    std::int64_t inputTokens = 12;
    std::int64_t outputTokens = 3;
    std::vector<std::string> models = {"model-b", "model-a"};
    std::string sessionCookie = "session=fake-session-cookie; Path=/; HttpOnly";
    // Models that refuse "response_format" with 400.
    std::set<std::string> modelsWithoutStructuredOutput;

private:
    FakeHttpReply reply(const RecordedRequest& request) const;
    FakeHttpReply chatCompletions(const RecordedRequest& request) const;
    FakeHttpReply messages(const RecordedRequest& request) const;
    FakeHttpReply modelList(const RecordedRequest& request) const;

    std::string apiKey_;
    FakeHttpServer server_;
};

}  // namespace sonatra::testing
