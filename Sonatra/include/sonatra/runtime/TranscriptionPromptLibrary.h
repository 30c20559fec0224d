#pragma once

#include <keelbase/catalogue/TranscriptionPrompt.h>

#include <optional>
#include <string>
#include <vector>

namespace sonatra {

// Keeps stored prompt settings usable across versions.
namespace TranscriptionPromptLibrary {

// The built-in prompts when none is stored, else the stored ones in prompt order (built-in
// prompts missing from them are not added back).
std::vector<keelbase::TranscriptionPrompt> mergedPrompts(const std::vector<keelbase::TranscriptionPrompt>& storedPrompts);
// The id with an old built-in id mapped to its current one, when an available prompt has it;
// else the fallback prompt's id.
std::string normalizedSelectedPromptID(const std::optional<std::string>& id,
                                       const std::vector<keelbase::TranscriptionPrompt>& availablePrompts);

}  // namespace TranscriptionPromptLibrary

}  // namespace sonatra
