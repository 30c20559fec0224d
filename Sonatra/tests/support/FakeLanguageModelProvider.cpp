/*
 * Imitates a chat-completions endpoint, a messages endpoint and a model list on top of the fake
 * HTTP server. The constructor installs reply as the handler, and reply routes by path and method.
 * The two POST endpoints check the key first, then the headers, the JSON and the fields, and the
 * first failure decides the error, written in that API's own shape. Successful answers are built
 * from the object's members when the request arrives, so a change made between requests shows in
 * the next reply.
 */
#include <sonatra/testing/FakeLanguageModelProvider.h>

#include <base/JsonCoding.h>

namespace sonatra::testing {
namespace {

using base::Json;

FakeHttpReply jsonReply(int status, const Json& body) { return FakeHttpReply::json(status, base::writeJson(body)); }

// The chat-completions API's error shape.
FakeHttpReply chatError(int status, const std::string& message, const std::string& type = "invalid_request_error") {
    return jsonReply(status, Json{{"error", {{"message", message}, {"type", type}, {"param", nullptr}, {"code", nullptr}}}});
}

// The messages API's error shape.
FakeHttpReply messagesError(int status, const std::string& message, const std::string& type = "invalid_request_error") {
    return jsonReply(status, Json{{"type", "error"}, {"error", {{"type", type}, {"message", message}}}});
}

// Valid JSON that is not an object, such as "[1]", also gives nothing, so callers can look up keys
// without checking the type again.
std::optional<Json> jsonBody(const RecordedRequest& request) {
    try {
        Json body = base::parseJson(request.bodyText());
        if (body.is_object()) return body;
    } catch (const base::DecodingError&) {
    }
    return std::nullopt;
}

// A prefix is compared, so "application/json; charset=utf-8" passes; a missing header counts as
// empty and fails.
bool isJsonRequest(const RecordedRequest& request) { return request.header("Content-Type").value_or("").starts_with("application/json"); }

// The unsigned test covers values above the int64 range, which would turn negative in the first
// one. Zero, 1.5 and "5" are all refused.
bool isPositiveInteger(const Json& value) {
    return (value.is_number_integer() && value.get<std::int64_t>() > 0) || (value.is_number_unsigned() && value.get<std::uint64_t>() > 0);
}

// What is wrong with a chat-completions body, or nothing.
std::optional<std::string> chatBodyProblem(const Json& body) {
    static const std::set<std::string> roles{"system", "developer", "user", "assistant", "tool"};
    if (!body.contains("model") || !body["model"].is_string() || body["model"].get<std::string>().empty()) return "you must provide a model parameter";
    if (!body.contains("messages") || !body["messages"].is_array() || body["messages"].empty()) return "'messages' must be a non-empty array";
    for (const auto& message : body["messages"]) {
        if (!message.is_object() || !message.contains("role") || !message["role"].is_string() ||
            !roles.contains(message["role"].get<std::string>()))
            return "invalid message role";
        // Only plain string content passes; a list of content parts is refused.
        if (!message.contains("content") || !message["content"].is_string()) return "invalid message content";
    }
    if (body.contains("response_format")) {
        const Json& format = body["response_format"];
        // The order matters: each key is known to exist before it is read, because [] on a const
        // Json must not be given a missing key. The name, the strict flag and the schema itself
        // are all required.
        const bool valid = format.is_object() && format.value("type", "") == "json_schema" && format.contains("json_schema") &&
                           format["json_schema"].is_object() && format["json_schema"].contains("name") &&
                           format["json_schema"]["name"].is_string() && format["json_schema"].contains("strict") &&
                           format["json_schema"]["strict"].is_boolean() && format["json_schema"].contains("schema") &&
                           format["json_schema"]["schema"].is_object();
        if (!valid) return "invalid 'response_format'";
    }
    return std::nullopt;
}

// Differs from the chat check: max_tokens is required, a system message inside the list is refused
// and response_format is not accepted. The content of the messages is not looked at.
std::optional<std::string> messagesBodyProblem(const Json& body) {
    if (!body.contains("model") || !body["model"].is_string()) return "model: Field required";
    if (!body.contains("max_tokens") || !isPositiveInteger(body["max_tokens"])) return "max_tokens: must be a positive integer";
    if (!body.contains("messages") || !body["messages"].is_array() || body["messages"].empty()) return "messages: Field required";
    for (const auto& message : body["messages"]) {
        // A message that is no object or has no role gives an empty role, which ends in "invalid
        // role" below.
        const std::string role = message.is_object() ? message.value("role", "") : "";
        if (role == "system")
            return "messages: Unexpected role \"system\". The Messages API accepts a top-level `system` parameter, not \"system\" as an "
                   "input message role.";
        if (role != "user" && role != "assistant") return "messages: invalid role";
    }
    if (body.contains("response_format")) return "response_format: Extra inputs are not permitted";
    return std::nullopt;
}

}  // namespace

FakeLanguageModelProvider::FakeLanguageModelProvider(std::string apiKey) : apiKey_(std::move(apiKey)) {
    // The handler keeps this, so the provider has to stay at the same address for as long as its
    // server can receive requests.
    server_.setHandler([this](const RecordedRequest& request) { return reply(request); });
}

// The prefix has to match the full paths compared in reply: a client adds "/chat/completions" to
// it and arrives at "/v1/chat/completions".
base::URL FakeLanguageModelProvider::baseURL() const { return server_.url("/v1"); }

// A known path with the wrong method gives 405 in the error shape of that path; any other path
// gives 404 in the chat shape.
FakeHttpReply FakeLanguageModelProvider::reply(const RecordedRequest& request) const {
    const std::string path = request.path();
    if (path == "/v1/chat/completions") return request.method == "POST" ? chatCompletions(request) : chatError(405, "Method not allowed");
    if (path == "/v1/messages") return request.method == "POST" ? messages(request) : messagesError(405, "Method not allowed");
    if (path == "/v1/models") return request.method == "GET" ? modelList(request) : chatError(405, "Method not allowed");
    return chatError(404, "Unknown request URL: " + request.method + " " + path);
}

FakeHttpReply FakeLanguageModelProvider::chatCompletions(const RecordedRequest& request) const {
    const std::string authorization = request.header("Authorization").value_or("");
    // The comparison is exact, so the "Bearer " prefix is required too. The error text repeats the
    // header as received, which means it contains whatever key the client sent.
    if (authorization != "Bearer " + apiKey_)
        return chatError(401, "Incorrect API key provided. Authorization: " + authorization, "invalid_api_key");
    if (!isJsonRequest(request)) return chatError(400, "Content-Type must be application/json");
    const auto body = jsonBody(request);
    if (!body) return chatError(400, "We could not parse the JSON body of your request.");
    if (auto problem = chatBodyProblem(*body)) return chatError(400, *problem);
    const std::string model = (*body)["model"].get<std::string>();
    const bool structured = body->contains("response_format");
    // Comes after the body check, so a malformed response_format gets the "invalid" error even for
    // a model in this set.
    if (structured && modelsWithoutStructuredOutput.contains(model))
        return chatError(400, "This model does not support 'response_format' of type 'json_schema'.");
    // Structured content is JSON inside a string: for the answer "hi" the client gets the text of
    // an object whose transcription is "hi" and has to parse it a second time.
    const std::string content = structured ? base::writeJson(Json{{"transcription", answer}}) : answer;
    return jsonReply(200, Json{{"id", "chatcmpl-fake"},
                               {"object", "chat.completion"},
                               {"created", 1700000000},
                               {"model", model},
                               {"choices", Json::array({{{"index", 0},
                                                         {"message", {{"role", "assistant"}, {"content", content}}},
                                                         {"finish_reason", "stop"}}})},
                               {"usage",
                                {{"prompt_tokens", inputTokens}, {"completion_tokens", outputTokens}, {"total_tokens", inputTokens + outputTokens}}}});
}

FakeHttpReply FakeLanguageModelProvider::messages(const RecordedRequest& request) const {
    // The key counts only in x-api-key. An Authorization header does not help the request and is
    // merely repeated in the error.
    if (request.header("x-api-key").value_or("") != apiKey_)
        return messagesError(401, "invalid x-api-key. Authorization: " + request.header("Authorization").value_or(""), "authentication_error");
    // A missing header compares unequal as well, so absent and different versions get the same
    // 400.
    if (request.header("anthropic-version") != "2023-06-01") return messagesError(400, "anthropic-version: header is required");
    if (!isJsonRequest(request)) return messagesError(400, "Content-Type must be application/json");
    const auto body = jsonBody(request);
    if (!body) return messagesError(400, "The request body is not valid JSON.");
    if (auto problem = messagesBodyProblem(*body)) return messagesError(400, *problem);
    // The thinking block stands before the text block, so a client has to choose by type: the
    // first entry is not the answer.
    return jsonReply(200, Json{{"id", "msg_fake"},
                               {"type", "message"},
                               {"role", "assistant"},
                               {"model", (*body)["model"]},
                               {"content", Json::array({{{"type", "thinking"}, {"thinking", thinking}, {"signature", "sig"}},
                                                        {{"type", "text"}, {"text", answer}}})},
                               {"stop_reason", "end_turn"},
                               {"usage", {{"input_tokens", inputTokens}, {"output_tokens", outputTokens}}}});
}

FakeHttpReply FakeLanguageModelProvider::modelList(const RecordedRequest& request) const {
    const std::string authorization = request.header("Authorization").value_or("");
    if (authorization != "Bearer " + apiKey_)
        return chatError(401, "Incorrect API key provided. Authorization: " + authorization, "invalid_api_key");
    Json data = Json::array();
    // An empty set of models still gives a valid reply with an empty data array.
    for (const auto& model : models) data.push_back({{"id", model}, {"object", "model"}, {"created", 1700000000}, {"owned_by", "fake"}});
    FakeHttpReply reply = jsonReply(200, Json{{"object", "list"}, {"data", data}});
    // Only the successful list carries the cookie; error replies leave before this line.
    reply.headers.push_back({"Set-Cookie", sessionCookie});
    return reply;
}

}  // namespace sonatra::testing
