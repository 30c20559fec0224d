#include <sonatra/runtime/SecretRedactor.h>

#include <platform/testing/Testing.h>

#include <gtest/gtest.h>

#include <fstream>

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

// Every credential form the system's texts carry, one per line, with its redacted form.
const std::pair<std::string, std::string> corpus[] = {
    {"Authorization: Bearer sk-abc.DEF-123", "Authorization: Bearer [REDACTED]"},
    {"Authorization: 0123abcdKEY", "Authorization: [REDACTED]"},
    {"authorization=rawkey, next", "authorization=[REDACTED], next"},
    {"Authorization: Basic dXNlcjpwYXNz", "Authorization: Basic [REDACTED]"},
    {"Proxy-Authorization: Basic Zm9vOmJhcg==", "Proxy-Authorization: Basic [REDACTED]"},
    {R"({"authorization": "rawkey", "x": 1})", R"({"authorization": "[REDACTED]", "x": 1})"},
    {R"({"Authorization":"Bearer abc"})", R"({"Authorization":"Bearer [REDACTED]"})"},
    {R"({"api_key": "sk-123", "model": "m"})", R"({"api_key": "[REDACTED]", "model": "m"})"},
    {"x-api-key: sk-ant-1, more", "x-api-key: [REDACTED], more"},
    {"xi-api-key: el-key", "xi-api-key: [REDACTED]"},
    {"x-goog-token=abc; x-amz-secret: s", "x-goog-token=[REDACTED]; x-amz-secret: [REDACTED]"},
    {"HTTP 401: {\"error\":\"invalid Authorization: abc123\"}", "HTTP 401: {\"error\":\"invalid Authorization: [REDACTED]\"}"},
    {"the token limit was hit", "the token [REDACTED] was hit"},
    {"Authorization: Token ghp_1", "Authorization: Token [REDACTED]"},
    {"no secrets here", "no secrets here"},
};

TEST(SecretRedactorTest, CorpusIsMaskedOnceAndForAll) {
    for (const auto& [text, redacted] : corpus) {
        EXPECT_EQ(SecretRedactor::redact(text), redacted) << text;
        EXPECT_EQ(SecretRedactor::redact(redacted), redacted) << "twice: " << text;
    }
}

// A second regex engine reading the same patterns gives the same texts: the patterns say what
// they mean, not what one engine happens to do with them.
TEST(SecretRedactorIntegrationTest, PerlGivesTheSameOutputOnTheCorpus) {
    platform::testing::TemporaryDirectory folder;
    std::ofstream(folder / "patterns") << [] {
        std::string lines;
        for (auto pattern : SecretRedactor::patternTexts()) lines += std::string(pattern) + "\n";
        return lines;
    }();
    std::string expected;
    {
        std::ofstream texts(folder / "corpus");
        for (const auto& [text, redacted] : corpus) {
            texts << text << "\n";
            expected += SecretRedactor::redact(text) + "\n";
        }
    }
    const auto script = folder / "redact.pl";
    std::ofstream(script) << R"(open(my $p, '<', $ARGV[0]) or die; chomp(my @patterns = <$p>);
open(my $c, '<', $ARGV[1]) or die;
while (my $line = <$c>) { for my $re (@patterns) { $line =~ s/$re/$1\[REDACTED\]/g; } print $line; }
)";
    const auto result = platform::testing::runCommand("perl " + script.string() + " " + (folder / "patterns").string() + " " +
                                                      (folder / "corpus").string());
    ASSERT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_EQ(result.output, expected);
}

}  // namespace
}  // namespace sonatra
