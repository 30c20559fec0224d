/*
 * Table tests that pin how a base address and a path become one request URL. The general join
 * takes raw text and gives no URL when the base is unusable or the path is blank. The chat join
 * takes an already parsed URL and first removes a chat path sitting at its end, so that path never
 * appears twice.
 */
#include <sonatra/llm/AIProviderURLBuilder.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

std::string text(const std::optional<base::URL>& url) { return url ? url->absoluteString() : "<none>"; }

// The base loses its outer whitespace before its trailing slashes: in "v1///\n" the line break
// would otherwise shield the slashes from a trim at the end. Slashes inside the path, as in
// "api/tags", stay.
TEST(AIProviderURLBuilderTest, EndpointNormalisesTheBaseAndNeedsAPath) {
    struct Case {
        std::string base;
        std::optional<std::string> path;
        std::string expected;
    };
    const Case cases[] = {
        {"   ", "models", "<none>"},
        {"not a url", "models", "<none>"},
        {"https://api.example.com/v1///\n", "models", "https://api.example.com/v1/models"},
        {"https://api.example.com/v1", "/models", "https://api.example.com/v1/models"},
        {"https://api.example.com/v1", " api/tags ", "https://api.example.com/v1/api/tags"},
        {"https://api.example.com/v1", std::nullopt, "<none>"},
        {"https://api.example.com/v1", "", "<none>"},
        {"https://api.example.com/v1", "  \n", "<none>"},
    };
    for (const auto& c : cases) {
        std::optional<std::string_view> path;
        if (c.path) path = *c.path;
        EXPECT_EQ(text(AIProviderURLBuilder::endpoint(c.base, path)), c.expected) << c.base;
    }
    EXPECT_EQ(text(AIProviderURLBuilder::normalizedBaseURL("https://h.example/v1///\n")), "https://h.example/v1");
}

// Matching ignores case and works on whole trailing segments: "/API/Messages" loses "Messages",
// while "/chatbot" and "/messages/list" stay whole. A lone "completions" is kept too. The query
// survives behind the new path, and a blank path leaves just the stripped base.
TEST(AIProviderURLBuilderTest, ChatEndpointStripsAChatEndpointLeftOnTheBase) {
    struct Case {
        std::string base;
        std::string path;
        std::string expected;
    };
    const Case cases[] = {
        {"https://h.example/api/chat/completions/", "chat/completions", "https://h.example/api/chat/completions"},
        {"https://h.example/API/Messages", "messages", "https://h.example/API/messages"},
        {"https://h.example/v1/chat", "chat/completions", "https://h.example/v1/chat/completions"},
        {"https://h.example/v1/completions", "chat/completions", "https://h.example/v1/completions/chat/completions"},
        {"https://h.example/chatbot", "messages", "https://h.example/chatbot/messages"},
        {"https://h.example/api/messages/list", "messages", "https://h.example/api/messages/list/messages"},
        {"https://h.example/v1/chat/completions?key=1", "  ", "https://h.example/v1?key=1"},
        {"https://h.example/v1?key=1", "/chat/completions", "https://h.example/v1/chat/completions?key=1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AIProviderURLBuilder::chatEndpoint(*base::URL::parse(c.base), c.path).absoluteString(), c.expected) << c.base;
}

}  // namespace
}  // namespace sonatra
