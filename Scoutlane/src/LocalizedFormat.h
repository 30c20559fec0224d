#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scoutlane::detail {

// The kit's text for `key`, with each %@ and %lld filled in argument order (counts already as
// decimal text), since the kit fills only %@.
std::string localizedFormat(std::string_view key, const std::vector<std::string>& arguments);

}  // namespace scoutlane::detail
