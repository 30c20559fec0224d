#pragma once

#include <span>
#include <string>
#include <string_view>

namespace sonatra {

// Masks credential values (bearer and token authorisations, API keys, secret-looking custom
// headers, authorization values without a scheme) in any text that may hold a request, a header or a reply, keeping the names so the
// text stays readable. Redacting twice gives the same text as redacting once.
namespace SecretRedactor {

std::string redact(std::string_view text);

// The patterns redact applies, in order, each replacing its match by group 1 and "[REDACTED]".
std::span<const std::string_view> patternTexts();

}  // namespace SecretRedactor

}  // namespace sonatra
