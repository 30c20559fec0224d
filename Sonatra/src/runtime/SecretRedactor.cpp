#include <sonatra/runtime/SecretRedactor.h>

#include <base/Regex.h>

#include <array>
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

}  // namespace

std::span<const std::string_view> patternTexts() { return patternTextList; }

std::string redact(std::string_view text) {
    std::string result(text);
    for (const auto& pattern : patterns()) result = pattern.replacingAll(result, "$1[REDACTED]");
    return result;
}

}  // namespace sonatra::SecretRedactor
