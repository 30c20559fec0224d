#include <sonatra/SecretRedactor.h>

#include <gtest/gtest.h>

namespace sonatra {
namespace {

TEST(SecretRedactorTest, MasksCredentialValuesAndKeepsTheirNames) {
    struct Case {
        std::string text;
        std::string redacted;
    };
    const Case cases[] = {
        {"Authorization: Bearer sk-abc.DEF-123", "Authorization: Bearer [REDACTED]"},
        {"authorization: token ghp_1.2-3", "authorization: token [REDACTED]"},
        {"Proxy-Authorization=Bearer abc", "Proxy-Authorization=Bearer [REDACTED]"},
        {"Authorization:Bearer abc", "Authorization:Bearer [REDACTED]"},
        {"the token limit was hit", "the token [REDACTED] was hit"},
        {"tokens left: 5", "tokens left: 5"},
        {R"({"api_key": "sk-123", "model": "m"})", R"({"api_key": "[REDACTED]", "model": "m"})"},
        {"x-api-key: sk-ant-1, more", "x-api-key: [REDACTED], more"},
        {"apikey=abc;next", "apikey=[REDACTED];next"},
        {"X-Custom-Api-Key: s3cr3t", "X-Custom-Api-Key: [REDACTED]"},
        {"x-auth-token=abc123", "x-auth-token=[REDACTED]"},
        {"X-Client-Secret: v", "X-Client-Secret: [REDACTED]"},
        {"Content-Type: application/json", "Content-Type: application/json"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SecretRedactor::redact(c.text), c.redacted) << c.text;
        EXPECT_EQ(SecretRedactor::redact(c.redacted), c.redacted) << "twice: " << c.text;
    }
}

}  // namespace
}  // namespace sonatra
