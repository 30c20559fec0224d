#pragma once

#include <keelbase/automation/AutomationScriptProposal.h>

#include <optional>
#include <string>

namespace mireluneoverlays {

// The automation waiting for the user's confirmation, as its confirmation card shows it.
struct VoiceCaptureOverlayAutomationSummary {
    std::string confirmationDisplayText;
    std::optional<keelbase::AutomationScriptProposal> decodedScriptProposal;
    std::optional<std::string> methodDisplaySummary;
    std::optional<std::string> selectedModelProviderSummary;
    std::optional<std::string> lowConfidenceWarning;

    friend bool operator==(const VoiceCaptureOverlayAutomationSummary&, const VoiceCaptureOverlayAutomationSummary&) = default;
};

// The text of a terminal an automation keeps in the console; its presence marks that terminal.
// No equality: every write of it notifies.
struct VoiceCaptureOverlayTerminalContent {
    std::string copyableText;
};

}  // namespace mireluneoverlays
