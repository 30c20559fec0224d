/*
 * Masks credentials in free text while keeping their labels. Four patterns run in turn, each on
 * the result of the one before.
 */
#include <sonatra/SecretRedactor.h>

#include <base/Regex.h>

#include <array>

namespace sonatra::SecretRedactor {
namespace {

constexpr std::string_view authorizationPattern =
    R"((?i)\b((?:authorization|proxy-authorization)[ \t]*[:=][ \t]*(?:bearer|token)[ \t]+)[A-Za-z0-9._~+/=-]+)";
constexpr std::string_view bareTokenPattern = R"((?i)(?<![:=])\b((?:bearer|token)[ \t]+)[A-Za-z0-9._~+/=-]+)";
// The value stops before a quote, so "api_key": "abc" becomes "api_key": "[REDACTED]" with its
// quotes intact.
constexpr std::string_view apiKeyPattern = R"((?i)\b((?:x-api-key|api[-_]?key)[ \t]*["']?[ \t]*[:=][ \t]*["']?)[^"'\s,;}\\]+)";
constexpr std::string_view secretHeaderPattern =
    R"((?i)\b((?:x-[a-z0-9-]*(?:token|secret|credential|key))[ \t]*[:=][ \t]*)[^"'\s,;}\\]+)";

const std::array<base::Regex, 4>& patterns() {
    static const std::array<base::Regex, 4> compiled{base::Regex(authorizationPattern), base::Regex(bareTokenPattern),
                                                     base::Regex(apiKeyPattern), base::Regex(secretHeaderPattern)};
    return compiled;
}

}  // namespace

std::string redact(std::string_view text) {
    std::string result(text);
    // $1 puts the label back. "x-api-key: abc" matches the third and fourth patterns; the later
    // one just replaces the marker with itself.
    for (const auto& pattern : patterns()) result = pattern.replacingAll(result, "$1[REDACTED]");
    return result;
}

}  // namespace sonatra::SecretRedactor
