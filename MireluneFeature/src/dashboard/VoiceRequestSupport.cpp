#include "VoiceRequestSupport.h"

#include <keelbase/settings/SonatraDefaults.h>

#include <base/Localizer.h>

#include <algorithm>
#include <cmath>

namespace mirelunefeature::voicerequest {

std::string text(std::string_view key) { return base::Localizer::string("MireluneFeature", key); }

std::string format(std::string_view key, const std::string& argument) { return base::formatLocalized(text(key), {argument}); }

const keelbase::TranscriptionProviderDescriptor* catalogueRow(const std::string& providerID) {
    const auto& providers = keelbase::SonatraDefaults::transcriptionProviders();
    const auto row = std::find_if(providers.begin(), providers.end(), [&](const auto& provider) { return provider.id == providerID; });
    return row == providers.end() ? nullptr : &*row;
}

const keelbase::TranscriptionPrompt* prompt(const keelbase::SonatraSettings& settings, const std::optional<std::string>& promptID) {
    if (!promptID) return nullptr;
    const auto found = std::find_if(settings.prompts.begin(), settings.prompts.end(), [&](const auto& prompt) { return prompt.id == *promptID; });
    return found == settings.prompts.end() ? nullptr : &*found;
}

std::optional<keelbase::VoiceCaptureStage::Recording> recording(const keelbase::VoiceCaptureStage& stage) {
    if (const auto* recording = std::get_if<keelbase::VoiceCaptureStage::Recording>(&stage.value)) return *recording;
    return std::nullopt;
}

std::int64_t wholeMilliseconds(double seconds) { return static_cast<std::int64_t>(std::trunc(seconds * 1000)); }

}  // namespace mirelunefeature::voicerequest
