#pragma once

#include <span>
#include <string>
#include <string_view>

namespace sonatra {

// Masks credential values (bearer and token authorisations, API keys, secret-looking custom
// headers, authorization values without a scheme) in any text that may hold a request, a header or a reply, keeping the names so the
// text stays readable. Redacting twice gives the same text as redacting once.
namespace SecretRedactor {

// Masks every secret remembered so far wherever it stands (a provider echoes the key it was sent
// in prose that no pattern recognises), then applies the patterns.
std::string redact(std::string_view text);

// A secret this process sends (an API key, a secret header value), kept in memory so that redact
// masks it literally, as read and trimmed. Values too short to be told from ordinary text are
// left to the patterns.
void rememberSecret(std::string_view secret);

// The patterns redact applies, in order, each replacing its match by group 1 and "[REDACTED]".
std::span<const std::string_view> patternTexts();

}  // namespace SecretRedactor

}  // namespace sonatra
