#pragma once

#include <keelbase/providers/AIModelReference.h>

#include <base/Base64.h>

#include <string_view>
#include <vector>

namespace sonatra {

// Reads the model-list shapes of the common provider APIs ({"data": [...]}, {"models": [...]},
// a list of ids or of objects) into references sorted by id in code-point order. A body that is
// not a JSON object or array fails as base::DecodingError; an unknown shape as
// SonatraProviderError::invalidResponse.
namespace AIModelDiscoveryParser {

std::vector<keelbase::AIModelReference> parse(const base::Bytes& data, std::string_view providerID, bool supportsStructuredOutput);

}  // namespace AIModelDiscoveryParser

}  // namespace sonatra
