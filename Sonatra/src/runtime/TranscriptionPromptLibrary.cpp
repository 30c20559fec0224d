#include <sonatra/runtime/TranscriptionPromptLibrary.h>

#include "FirstWithID.h"

#include <keelbase/settings/SonatraDefaults.h>

#include <map>

namespace sonatra::TranscriptionPromptLibrary {
namespace {

const std::map<std::string, std::string, std::less<>>& legacyBuiltInPromptIDs() {
    static const std::map<std::string, std::string, std::less<>> ids{
        {"correct", "default_correct"},
        {"improve", "default_improve"},
        {"restructure", "default_restructure"},
        {"translate", "default_translate"},
    };
    return ids;
}

}  // namespace

std::vector<keelbase::TranscriptionPrompt> mergedPrompts(const std::vector<keelbase::TranscriptionPrompt>& storedPrompts) {
    if (storedPrompts.empty()) return keelbase::SonatraDefaults::builtInPrompts();
    return keelbase::sortedPrompts(storedPrompts);
}

std::string normalizedSelectedPromptID(const std::optional<std::string>& id,
                                       const std::vector<keelbase::TranscriptionPrompt>& availablePrompts) {
    const std::string fallback(keelbase::TranscriptionPrompt::fallbackPromptID);
    if (!id) return fallback;
    std::string current = *id;
    if (auto legacy = legacyBuiltInPromptIDs().find(current); legacy != legacyBuiltInPromptIDs().end()) current = legacy->second;
    return detail::firstWithID(availablePrompts, current) ? current : fallback;
}

}  // namespace sonatra::TranscriptionPromptLibrary
