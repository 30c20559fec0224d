#pragma once

#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>

#include <optional>
#include <string>
#include <string_view>

namespace sonatra {

// A language code the provider supports, from the one the user chose.
namespace TranscriptionLanguageResolver {

// The code itself when listed (an absent or empty code means "auto"); for "auto" the first
// listed language; for a Chinese script the provider's form of Chinese; else the first listed
// entry, or "auto" for an empty list.
std::string language(const std::optional<std::string_view>& code, const keelbase::TranscriptionProviderDescriptor& descriptor);

}  // namespace TranscriptionLanguageResolver

}  // namespace sonatra
