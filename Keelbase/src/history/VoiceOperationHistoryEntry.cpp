/*
 * Derives what a history entry shows from its stored fields, working out each answer anew on every
 * call. Several optional texts pass through one trimming helper, so a blank string counts as
 * absent and the next fallback is tried.
 */
#include <keelbase/history/VoiceOperationHistoryEntry.h>

#include <keelbase/history/VoiceOperationTokenizer.h>

#include <base/JsonCoding.h>
#include <base/Text.h>

namespace keelbase {
namespace {

std::optional<std::string> trimmedNonEmpty(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string result = base::trimmed(*text);
    if (result.empty()) return std::nullopt;
    return result;
}

}  // namespace

std::optional<std::string> VoiceOperationHistoryEntry::displayModelName() const {
    if (auto name = trimmedNonEmpty(modelDisplayName)) return name;
    return trimmedNonEmpty(modelID);
}

std::optional<std::string> VoiceOperationHistoryEntry::automationMethodSystemImageName() const {
    if (!automationMethod) return std::nullopt;
    return systemImageName(*automationMethod);
}

// An automation entry can be copied only when its method is scriptAutomation. An unset method
// compares unequal and gives false.
bool VoiceOperationHistoryEntry::allowsCopy() const {
    if (kind != VoiceOperationHistoryKind::aiAutomation) return true;
    return automationMethod == AIAutomationMethod::scriptAutomation;
}

// Detail and summary are returned trimmed, while the command and final text go out as stored. A
// command that is present ends the search even when it is empty.
std::string VoiceOperationHistoryEntry::copyText() const {
    if (kind != VoiceOperationHistoryKind::aiAutomation) return finalText;
    if (auto detail = trimmedNonEmpty(automationResultDetail)) return *detail;
    if (auto summary = trimmedNonEmpty(automationResultSummary)) return *summary;
    if (automationCommand) return *automationCommand;
    return finalText;
}

// A run without speech carries a failure status too but is left out here, so this and
// isNoSpeechDetected() are never both true.
bool VoiceOperationHistoryEntry::isFailed() const {
    return failureStatus && failureStatus->kind != VoiceOperationHistoryFailureStatus::Case::noSpeechDetected;
}

bool VoiceOperationHistoryEntry::isNoSpeechDetected() const {
    return failureStatus && failureStatus->kind == VoiceOperationHistoryFailureStatus::Case::noSpeechDetected;
}

std::optional<std::string> VoiceOperationHistoryEntry::noSpeechPlaceholderText() const {
    if (!isNoSpeechDetected()) return std::nullopt;
    // Reading through failureStatus relies on the check above, which is true only when a status is
    // present.
    if (auto message = trimmedNonEmpty(failureStatus->message)) return message;
    return "No speech detected";
}

std::int64_t VoiceOperationHistoryEntry::inputWordCount() const { return wordCount(originalTranscript); }
std::int64_t VoiceOperationHistoryEntry::outputWordCount() const { return wordCount(finalText); }

std::optional<std::int64_t> VoiceOperationHistoryEntry::totalLatencyMilliseconds() const {
    // Stays empty until some stage has a duration, which keeps an unmeasured entry apart from a
    // total of 0. With 300 and 120 set and the rest empty, the result is 420.
    std::optional<std::int64_t> total;
    for (const auto& duration : {asrDurationMilliseconds, cleaningDurationMilliseconds, autocorrectDurationMilliseconds,
                                 promptDurationMilliseconds, operationDurationMilliseconds})
        if (duration) total = total.value_or(0) + *duration;
    return total;
}

std::int64_t VoiceOperationHistoryEntry::wordCount(std::string_view text) { return VoiceOperationTokenizer::wordCount(text); }

}  // namespace keelbase
