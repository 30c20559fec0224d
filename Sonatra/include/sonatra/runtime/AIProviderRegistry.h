#pragma once

#include <keelbase/providers/AIProviderDescriptor.h>

#include <optional>
#include <string_view>
#include <vector>

namespace sonatra {

// The built-in language-model provider table.
namespace AIProviderRegistry {

std::vector<keelbase::AIProviderDescriptor> descriptors();
// The first row with exactly this id.
std::optional<keelbase::AIProviderDescriptor> descriptor(std::string_view id);

}  // namespace AIProviderRegistry

}  // namespace sonatra
