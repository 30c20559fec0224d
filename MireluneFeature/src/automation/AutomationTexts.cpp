#include <mirelunefeature/automation/DashboardAutomation.h>

#include <sonatra/runtime/SecretRedactor.h>

#include <base/Localizer.h>
#include <base/Text.h>

#include <vector>

namespace mirelunefeature {

namespace {

std::string joinedTexts(const std::vector<std::string>& parts, std::string_view separator) {
    std::string joined;
    for (const std::string& part : parts) {
        if (!joined.empty()) joined += separator;
        joined += part;
    }
    return joined;
}

// The output, then "Error: " and the error output, each trimmed and left out when empty;
// secrets masked.
std::optional<std::string> outputLines(std::string_view stdout, std::string_view stderr) {
    std::vector<std::string> lines;
    if (std::string out = base::trimmed(stdout); !out.empty()) lines.push_back(std::move(out));
    if (std::string err = base::trimmed(stderr); !err.empty()) lines.push_back("Error: " + err);
    if (lines.empty()) return std::nullopt;
    return sonatra::SecretRedactor::redact(joinedTexts(lines, "\n"));
}

}  // namespace

std::string DashboardAutomation::initialAutomationProgressDetail(const Proposal& proposal) {
    const std::string transcript = base::trimmed(proposal.recognizedText);
    const std::string cleaned = base::trimmed(proposal.cleanedText);
    const std::string instruction = base::trimmed(proposal.proposedInstruction);

    std::vector<std::string> voiceLines;
    if (!transcript.empty()) voiceLines.push_back("Transcription:\n" + transcript);
    if (!cleaned.empty() && cleaned != transcript) voiceLines.push_back("Deterministic cleanup:\n" + cleaned);

    std::vector<std::string> sections;
    if (!voiceLines.empty()) sections.push_back("## Voice input\n" + joinedTexts(voiceLines, "\n\n"));
    if (!instruction.empty()) sections.push_back(std::string("## ") + (instruction == cleaned ? "Instruction" : "Optimized instruction") + "\n" + instruction);
    if (const auto summary = proposal.selectedModelProviderSummary()) {
        if (std::string model = base::trimmed(*summary); !model.empty()) sections.push_back("## Selected model\n" + model);
    }
    return sonatra::SecretRedactor::redact(joinedTexts(sections, "\n\n"));
}

std::optional<std::string> DashboardAutomation::automationProgressDetail(const sonatra::AutomationExecutionProgress& progress) {
    return outputLines(progress.stdout, progress.stderr);
}

std::optional<std::string> DashboardAutomation::automationResultDetail(const keelbase::AutomationExecutionResult& result) {
    // Masked before the cut, so that a cut never leaves half a key.
    const std::optional<std::string> detail = outputLines(result.stdout, result.stderr);
    if (!detail) return std::nullopt;
    return truncatedAutomationResultDetail(*detail, resultDetailLimit);
}

std::string DashboardAutomation::truncatedAutomationResultDetail(std::string_view text, std::size_t maxLength) {
    if (base::graphemeCount(text) <= maxLength) return std::string(text);
    return base::trimmed(base::graphemePrefix(text, maxLength)) + "...";
}

DashboardAutomation::ResultDisplay DashboardAutomation::automationResultDisplay(const keelbase::AutomationExecutionResult& result) {
    const std::string method = keelbase::displayName(result.method);
    const std::string summary =
        result.exitCode == 0
            ? base::formatLocalized(base::Localizer::string("MireluneFeature", "Dashboard.AIAutomationCompletedSummaryFormat"), {method})
            : base::formatLocalized(base::Localizer::string("MireluneFeature", "Dashboard.AIAutomationExitedFormat"),
                                    {method, std::to_string(result.exitCode)});
    return {summary, automationResultDetail(result)};
}

void DashboardAutomation::updateAIAutomationProgress(const sonatra::AutomationExecutionProgress& progress) {
    if (!isRunning(progress.executionID)) return;
    std::optional<std::string> detail = automationProgressDetail(progress);
    if (detail == model_.sonatraAutomationProgressDetail()) return;
    model_.set_sonatraAutomationProgressDetail(std::move(detail));
    syncOverlay();
}

bool DashboardAutomation::isRunning(const base::UUID& requestID) const {
    const auto* running = std::get_if<keelbase::VoiceCaptureStage::AutomationRunning>(&model_.sonatraExecutionState().stage.value);
    return running && running->requestID == requestID;
}

}  // namespace mirelunefeature
