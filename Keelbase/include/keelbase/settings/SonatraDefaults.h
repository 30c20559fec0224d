#pragma once

#include <keelbase/providers/AIProviderConfiguration.h>
#include <keelbase/providers/AIProviderDescriptor.h>
#include <keelbase/catalogue/TranscriptionPrompt.h>
#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keelbase {

// Built-in data of the voice AI: each member is built once, on first use, and never changes.
namespace SonatraDefaults {

// The speech provider catalogue, in catalogue order; the one handle every library reads.
const std::vector<TranscriptionProviderDescriptor>& transcriptionProviders();
// The recognition languages of the multilingual Whisper models, without "auto".
const std::vector<std::string>& whisperLanguages();
// The European recognition languages of Parakeet v3, without "auto".
const std::vector<std::string>& parakeetV3Languages();
// The built-in prompts, in sort order.
std::vector<TranscriptionPrompt> builtInPrompts();
// The built-in language-model provider templates, in display order.
std::vector<AIProviderDescriptor> aiProviderDescriptors();

}  // namespace SonatraDefaults

// A configured provider together with the template it was made from.
struct ResolvedAIProvider {
    AIProviderDescriptor descriptor;
    AIProviderConfiguration configuration;
    friend bool operator==(const ResolvedAIProvider&, const ResolvedAIProvider&) = default;
};

// The configuration the reference names (see `configuration`) with its built-in template; none
// when nothing matches or the configuration's template is not built in.
std::optional<ResolvedAIProvider> resolveAIProvider(const std::vector<AIProviderConfiguration>& configurations,
                                                    std::string_view matchingProviderReference);

}  // namespace keelbase
