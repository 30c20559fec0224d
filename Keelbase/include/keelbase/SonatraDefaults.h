#pragma once

#include <keelbase/AIProviderConfiguration.h>
#include <keelbase/AIProviderDescriptor.h>
#include <keelbase/TranscriptionPrompt.h>
#include <keelbase/TranscriptionProviderDescriptor.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keelbase {

// Built-in data of the voice AI: each member is built once, on first use, and never changes.
struct SonatraDefaults {
    SonatraDefaults() = delete;

    // The speech provider catalogue, in catalogue order; the one handle every library reads.
    static const std::vector<TranscriptionProviderDescriptor>& transcriptionProviders();
    // The 102 recognition languages of the multilingual Whisper models, without "auto".
    static const std::vector<std::string>& whisperLanguages();
    // The 25 European recognition languages of Parakeet v3, without "auto".
    static const std::vector<std::string>& parakeetV3Languages();
    // The four built-in prompts (correct, improve, translate, automation) in sort order.
    static std::vector<TranscriptionPrompt> builtInPrompts();
    // The 18 built-in language-model provider templates, in display order.
    static std::vector<AIProviderDescriptor> aiProviderDescriptors();
};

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
