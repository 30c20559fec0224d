#pragma once

#include <keelbase/providers/AIProviderConfiguration.h>
#include <keelbase/providers/AIProviderDescriptor.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sonatrasettings {

// The advanced settings popover's sections and what each of its fields stores.
namespace AdvancedSettingsPopoverModel {

struct Sections {
    // Only for a provider whose address cannot be edited on the page and that has a default one.
    bool showsBaseURLOverride = false;
    std::string baseURLPlaceholder;
    bool isModelsPathEditable = false;
    std::string modelsPathPlaceholder;
    std::string modelsPathReadOnlyText;
    // Only for providers that take an Anthropic key.
    bool showsMaxTokens = false;

    friend bool operator==(const Sections&, const Sections&) = default;
};
Sections sections(const keelbase::AIProviderDescriptor& descriptor, const keelbase::AIProviderConfiguration& configuration);

// Trimmed; blank gives the provider's default path (none when it has none), never "".
std::optional<std::string> modelsPathFromText(std::string_view text, const keelbase::AIProviderDescriptor& descriptor);
// Trimmed; one optional sign, then ASCII digits only, within 64 bits; anything else is none.
std::optional<std::int64_t> maxTokensFromText(std::string_view text);

std::string baseURLText(const keelbase::AIProviderConfiguration& configuration);
std::string maxTokensText(const keelbase::AIProviderConfiguration& configuration);

}  // namespace AdvancedSettingsPopoverModel

}  // namespace sonatrasettings
