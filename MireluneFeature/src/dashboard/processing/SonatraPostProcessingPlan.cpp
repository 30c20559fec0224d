/*
 * Decides from a capture's purpose which prompt, if one, follows the transcription, and which
 * summary line goes with it. A prompt that cannot run keeps its ID in the plan, with the flag
 * after it set to true.
 */
#include <mirelunefeature/dashboard/processing/SonatraPostProcessingPlan.h>

#include <algorithm>

namespace mirelunefeature {

namespace {

using keelbase::VoiceCapturePurpose;

bool isEligiblePrompt(const std::string& promptID, const keelbase::SonatraSettings& settings) {
    const auto& prompts = settings.prompts;
    const auto usable = std::find_if(prompts.begin(), prompts.end(), [&](const auto& prompt) {
        return prompt.id == promptID && prompt.mode != keelbase::TranscriptionPromptMode::automation;
    });
    if (usable == prompts.end()) return false;
    if (settings.defaultPromptModel) return true;
    // Looks again without regard to the mode, so with duplicate IDs the first entry's override
    // counts: if an automation prompt without one precedes a usable twin that has one, the answer
    // is false.
    const auto first = std::find_if(prompts.begin(), prompts.end(), [&](const auto& prompt) { return prompt.id == promptID; });
    return first->modelOverrideID.has_value();
}

}  // namespace

SonatraPostProcessingPlan sonatraPostProcessingPlan(const VoiceCapturePurpose& purpose, const keelbase::SonatraSettings& settings) {
    if (purpose.is<VoiceCapturePurpose::TranscriptionTest>()) {
        return {settings.defaultPromptID, !isEligiblePrompt(settings.defaultPromptID, settings), false, true, "Transcription test completed"};
    }
    if (purpose.is<VoiceCapturePurpose::AIAutomation>()) return {std::nullopt, true, false, false, ""};
    // A prompt purpose with a missing or empty ID falls through to the plan of a plain
    // transcription.
    if (const auto* prompt = std::get_if<VoiceCapturePurpose::PromptPostProcessing>(&purpose.value);
        prompt && prompt->promptID && !prompt->promptID->empty()) {
        return {prompt->promptID, !isEligiblePrompt(*prompt->promptID, settings), true, false, "Transcription completed"};
    }
    return {std::nullopt, true, true, false, "Transcription completed"};
}

}  // namespace mirelunefeature
