#include <sonatra/automation/scripts/SonatraAutomationProposal.h>

#include <keelbase/automation/AutomationScriptDecoder.h>

#include <base/JsonCoding.h>
#include <base/Text.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace sonatra {

namespace {

double clampedThreshold(double value) {
    if (std::isnan(value)) return 0;
    return std::clamp(value, 0.0, 1.0);
}

// Halves away from zero. A value with no whole percentage in the 64-bit range (an infinite
// confidence, a stored threshold of 1e300) is clamped into it, so the warning can still be written.
std::int64_t wholePercentage(double value) {
    const double scaled = std::round(value * 100);
    constexpr double twoToThe63 = 9223372036854775808.0;
    if (std::isnan(scaled)) return 0;
    if (scaled >= twoToThe63) return std::numeric_limits<std::int64_t>::max();
    if (scaled <= -twoToThe63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(scaled);
}

std::optional<std::string> trimmedNonEmpty(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    auto value = base::trimmed(*text);
    if (value.empty()) return std::nullopt;
    return value;
}

// A computer-use instruction may be an object with a summary or a list of planned calls.
std::optional<std::string> computerUseDisplayText(const std::string& instruction) {
    base::Json object;
    try {
        object = base::parseJson(base::trimmed(instruction));
    } catch (const base::DecodingError&) {
        return std::nullopt;
    }
    if (!object.is_object()) return std::nullopt;
    if (const auto summary = object.find("summary");
        summary != object.end() && summary->is_string() && !base::isBlank(summary->get_ref<const std::string&>()))
        return summary->get<std::string>();
    const auto calls = object.find("calls");
    if (calls == object.end() || !calls->is_array() || calls->empty()) return std::nullopt;
    if (!std::all_of(calls->begin(), calls->end(), [](const base::Json& call) { return call.is_object(); })) return std::nullopt;
    const auto count = calls->size();
    return "Run " + std::to_string(count) + " Computer Use action" + (count == 1 ? "" : "s") + ".";
}

}  // namespace

SonatraAutomationProposal::SonatraAutomationProposal(base::UUID requestID, keelbase::AIAutomationMethod method, std::string recognizedText,
                                                     std::string cleanedText, std::string proposedInstruction,
                                                     std::optional<std::string> taskTitle, std::optional<std::string> providerID,
                                                     std::optional<std::string> modelID,
                                                     std::optional<std::int64_t> promptDurationMilliseconds,
                                                     std::optional<std::string> audioRecordingFilename,
                                                     std::optional<double> transcriptionConfidence, double minimumTranscriptionConfidence,
                                                     bool requiresConfirmation)
    : requestID(requestID),
      method(method),
      recognizedText(std::move(recognizedText)),
      cleanedText(std::move(cleanedText)),
      proposedInstruction(std::move(proposedInstruction)),
      taskTitle(std::move(taskTitle)),
      providerID(std::move(providerID)),
      modelID(std::move(modelID)),
      promptDurationMilliseconds(promptDurationMilliseconds),
      audioRecordingFilename(std::move(audioRecordingFilename)),
      transcriptionConfidence(transcriptionConfidence),
      minimumTranscriptionConfidence(clampedThreshold(minimumTranscriptionConfidence)),
      requiresConfirmation(requiresConfirmation) {}

bool SonatraAutomationProposal::requiresLowConfidenceConfirmation() const {
    return transcriptionConfidence && *transcriptionConfidence < minimumTranscriptionConfidence;
}

std::optional<std::string> SonatraAutomationProposal::lowConfidenceWarning() const {
    if (!requiresLowConfidenceConfirmation()) return std::nullopt;
    return "Low transcription confidence: " + std::to_string(wholePercentage(*transcriptionConfidence)) + "% is below the " +
           std::to_string(wholePercentage(minimumTranscriptionConfidence)) + "% threshold. Confirm only if the request is correct.";
}

std::optional<std::string> SonatraAutomationProposal::selectedModelProviderSummary() const {
    const auto provider = trimmedNonEmpty(providerID);
    const auto model = trimmedNonEmpty(modelID);
    if (provider && model) return "Model: " + *model + " via " + *provider;
    if (provider) return "Provider: " + *provider;
    if (model) return "Model: " + *model;
    return std::nullopt;
}

std::string SonatraAutomationProposal::methodDisplaySummary() const { return "Method: " + keelbase::displayName(method); }

std::optional<keelbase::AutomationScriptProposal> SonatraAutomationProposal::decodedScriptProposal() const {
    if (method != keelbase::AIAutomationMethod::scriptAutomation) return std::nullopt;
    return keelbase::AutomationScriptDecoder::structuredProposal(proposedInstruction);
}

std::string SonatraAutomationProposal::confirmationDisplayText() const {
    std::optional<std::string> text;
    if (method == keelbase::AIAutomationMethod::computerUse) {
        text = computerUseDisplayText(proposedInstruction);
    } else if (const auto script = decodedScriptProposal()) {
        text = script->title;
    }
    return text.value_or(proposedInstruction);
}

void from_json(const base::Json& json, SonatraAutomationProposal& proposal) {
    base::decodeFields(json, proposal, {"method", "minimumTranscriptionConfidence", "requiresConfirmation"});
    proposal.method = base::decodeOptionalKey<keelbase::AIAutomationMethod>(json, "method").value_or(keelbase::AIAutomationMethod::computerUse);
    proposal.minimumTranscriptionConfidence = base::decodeOptionalKey<double>(json, "minimumTranscriptionConfidence")
                                                  .value_or(keelbase::AIAutomationConfiguration::defaultMinimumTranscriptionConfidence);
    proposal.requiresConfirmation = base::decodeOptionalKey<bool>(json, "requiresConfirmation").value_or(true);
}

}  // namespace sonatra
