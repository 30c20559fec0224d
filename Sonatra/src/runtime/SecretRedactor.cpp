#include <sonatra/runtime/SecretRedactor.h>

#include <base/Regex.h>
#include <base/Text.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <set>
#include <vector>

namespace sonatra::SecretRedactor {
namespace {

constexpr std::string_view authorizationPattern =
    R"((?i)\b((?:authorization|proxy-authorization)[ \t]*[:=][ \t]*(?:bearer|token)[ \t]+)[A-Za-z0-9._~+/=-]+)";
constexpr std::string_view bareTokenPattern = R"((?i)(?<![:=])\b((?:bearer|token)[ \t]+)[A-Za-z0-9._~+/=-]+)";
constexpr std::string_view apiKeyPattern = R"((?i)\b((?:x-api-key|api[-_]?key)[ \t]*["']?[ \t]*[:=][ \t]*["']?)[^"'\s,;}\\]+)";
constexpr std::string_view secretHeaderPattern =
    R"((?i)\b((?:x-[a-z0-9-]*(?:token|secret|credential|key))[ \t]*[:=][ \t]*)[^"'\s,;}\\]+)";

// An authorization value without a bearer or token scheme (a bare key, or "Basic" and its
// credentials), as a header or a JSON member. The possessive "Basic" keeps a masked Basic value
// from being matched again with "Basic" taken for the value.
constexpr std::string_view unschemedAuthorizationPattern =
    R"((?i)\b((?:authorization|proxy-authorization)["']?[ \t]*[:=][ \t]*["']?(?:basic[ \t]+)?+)(?!(?:bearer|token)[ \t]|\[REDACTED\])[^"'\s,;}\\]+)";

constexpr std::array<std::string_view, 5> patternTextList{authorizationPattern, bareTokenPattern, apiKeyPattern, secretHeaderPattern,
                                                          unschemedAuthorizationPattern};

const std::vector<base::Regex>& patterns() {
    static const std::vector<base::Regex> compiled(patternTextList.begin(), patternTextList.end());
    return compiled;
}

constexpr std::size_t shortestRememberedSecret = 6;

struct RememberedSecrets {
    std::mutex lock;
    std::set<std::string, std::greater<>> values;  // longest-first among shared prefixes, so a trimmed form never masks half
};

// Never destroyed: redaction may run on any thread until the process ends.
RememberedSecrets& rememberedSecrets() {
    static auto* secrets = new RememberedSecrets;
    return *secrets;
}

void maskLiterally(std::string& text, const std::string& secret) {
    static constexpr std::string_view mask = "[REDACTED]";
    for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + mask.size())) text.replace(at, secret.size(), mask);
}

}  // namespace

void rememberSecret(std::string_view secret) {
    auto& secrets = rememberedSecrets();
    std::scoped_lock guard(secrets.lock);
    for (std::string form : {std::string(secret), base::trimmed(secret)}) {
        if (form.size() >= shortestRememberedSecret) secrets.values.insert(std::move(form));
    }
}

std::span<const std::string_view> patternTexts() { return patternTextList; }

std::string redact(std::string_view text) {
    std::string result(text);
    {
        auto& secrets = rememberedSecrets();
        std::scoped_lock guard(secrets.lock);
        for (const auto& secret : secrets.values) maskLiterally(result, secret);
    }
    for (const auto& pattern : patterns()) result = pattern.replacingAll(result, "$1[REDACTED]");
    return result;
}

}  // namespace sonatra::SecretRedactor
