#pragma once

#include <keelbase/automation/AIAutomationConfiguration.h>
#include <keelbase/automation/AIAutomationMethod.h>
#include <keelbase/automation/AutomationScriptProposal.h>

#include <base/Fields.h>
#include <base/Json.h>
#include <base/UUID.h>

#include <cstdint>
#include <optional>
#include <string>

namespace sonatra {

// A spoken automation request between its proposal and its execution: what was heard, what
// the model proposed, which method and model were used, how sure the recogniser was, and
// whether the user must confirm. The confirmation card shows its derived texts.
struct SonatraAutomationProposal {
    base::UUID requestID;
    keelbase::AIAutomationMethod method = keelbase::AIAutomationMethod::computerUse;
    std::string recognizedText;
    std::string cleanedText;
    // For script automation the model's JSON answer; for computer use possibly an object with
    // a summary and planned calls; otherwise the instruction itself.
    std::string proposedInstruction;
    std::optional<std::string> taskTitle;
    std::optional<std::string> providerID;
    std::optional<std::string> modelID;
    std::optional<std::int64_t> promptDurationMilliseconds;
    std::optional<std::string> audioRecordingFilename;
    std::optional<double> transcriptionConfidence;
    double minimumTranscriptionConfidence = keelbase::AIAutomationConfiguration::defaultMinimumTranscriptionConfidence;
    bool requiresConfirmation = true;

    SonatraAutomationProposal() = default;
    // Clamps the threshold into 0...1 (not a number becomes 0); decoding keeps it as stored.
    SonatraAutomationProposal(base::UUID requestID, keelbase::AIAutomationMethod method, std::string recognizedText,
                              std::string cleanedText, std::string proposedInstruction, std::optional<std::string> taskTitle,
                              std::optional<std::string> providerID, std::optional<std::string> modelID,
                              std::optional<std::int64_t> promptDurationMilliseconds,
                              std::optional<std::string> audioRecordingFilename, std::optional<double> transcriptionConfidence,
                              double minimumTranscriptionConfidence, bool requiresConfirmation);

    bool requiresLowConfidenceConfirmation() const;
    std::optional<std::string> lowConfidenceWarning() const;
    std::optional<std::string> selectedModelProviderSummary() const;
    std::string methodDisplaySummary() const;
    std::optional<keelbase::AutomationScriptProposal> decodedScriptProposal() const;
    // The card's main line; never fails, falling back to the instruction itself.
    std::string confirmationDisplayText() const;

    friend bool operator==(const SonatraAutomationProposal&, const SonatraAutomationProposal&) = default;
};

// Requires requestID and the three texts; a missing method reads as computer use, a missing
// threshold as the configuration's default and a missing confirmation flag as true.
void from_json(const base::Json& json, SonatraAutomationProposal& proposal);

}  // namespace sonatra

template <>
struct base::Fields<sonatra::SonatraAutomationProposal> {
    using R = sonatra::SonatraAutomationProposal;
    static constexpr std::tuple list{
        Field{"requestID", &R::requestID},
        Field{"method", &R::method},
        Field{"recognizedText", &R::recognizedText},
        Field{"cleanedText", &R::cleanedText},
        Field{"proposedInstruction", &R::proposedInstruction},
        Field{"taskTitle", &R::taskTitle},
        Field{"providerID", &R::providerID},
        Field{"modelID", &R::modelID},
        Field{"promptDurationMilliseconds", &R::promptDurationMilliseconds},
        Field{"audioRecordingFilename", &R::audioRecordingFilename},
        Field{"transcriptionConfidence", &R::transcriptionConfidence},
        Field{"minimumTranscriptionConfidence", &R::minimumTranscriptionConfidence},
        Field{"requiresConfirmation", &R::requiresConfirmation},
    };
};
