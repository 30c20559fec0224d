#pragma once

#include <string>
#include <string_view>

namespace sonatra {

// Masks credential values (bearer and token authorisations, API keys, secret-looking custom
// headers) in any text that may hold a request, a header or a reply, keeping the names so the
// text stays readable. Redacting twice gives the same text as redacting once.
namespace SecretRedactor {

std::string redact(std::string_view text);

}  // namespace SecretRedactor

}  // namespace sonatra
