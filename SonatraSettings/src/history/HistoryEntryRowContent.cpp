/*
 * Turns one history entry into the plain data a list row shows: title, tags, secondary lines,
 * badge, error line and buttons. The constructor picks one of three shapes from the entry's
 * failure status (succeeded, no speech detected, or failed), while buttonsOf settles the buttons
 * for all three on its own. Duration texts and the retry route are free functions that read the
 * same entry fields, so row and page agree on them. Nothing here changes the entry or keeps state
 * between calls.
 */
#include <sonatrasettings/history/HistoryEntryRowContent.h>

#include <sonatrasettings/history/HistoryTextAbstractor.h>
#include <sonatrasettings/history/VoiceOperationStatsSummary.h>

#include <keelbase/presentation/StructuredErrorPresentation.h>

namespace sonatrasettings {
namespace {

using keelbase::VoiceOperationHistoryEntry;
using keelbase::VoiceOperationHistoryKind;
using Case = keelbase::VoiceOperationHistoryFailureStatus::Case;

bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// Voice texts are added in full and only when they differ from the original transcript, which is
// already the row's title. Automation texts are cut to abstractLimit, and any that are absent or
// empty are skipped, so the result can be empty.
std::vector<HistoryEntryRowContent::SecondaryLine> secondaryContent(const VoiceOperationHistoryEntry& entry) {
    std::vector<HistoryEntryRowContent::SecondaryLine> lines;
    switch (entry.kind) {
    case VoiceOperationHistoryKind::rawRecognition:
        if (entry.cleanedTranscript && *entry.cleanedTranscript != entry.originalTranscript) lines.push_back({"Cleaned", *entry.cleanedTranscript});
        break;
    case VoiceOperationHistoryKind::polishedRecognition:
        if (hasText(entry.polishedText) && *entry.polishedText != entry.originalTranscript) lines.push_back({"Polished", *entry.polishedText});
        break;
    case VoiceOperationHistoryKind::aiAutomation:
        if (entry.automationMethod == keelbase::AIAutomationMethod::scriptAutomation && hasText(entry.automationCommand))
            lines.push_back({"Command", HistoryTextAbstractor::abstract(*entry.automationCommand, HistoryEntryRowContent::abstractLimit), true});
        if (hasText(entry.automationGeneratedCode))
            lines.push_back({"Code", HistoryTextAbstractor::abstract(*entry.automationGeneratedCode, HistoryEntryRowContent::abstractLimit)});
        if (hasText(entry.automationResultSummary))
            lines.push_back({"Result", HistoryTextAbstractor::abstract(*entry.automationResultSummary, HistoryEntryRowContent::abstractLimit)});
        break;
    }
    return lines;
}

std::vector<HistoryEntryRowContent::Tag> metadataTags(const VoiceOperationHistoryEntry& entry) {
    std::vector<HistoryEntryRowContent::Tag> tags;
    // Both tags are optional: an entry with no usable duration and no model name gets none.
    if (auto duration = historyDurationText(entry)) tags.push_back({std::move(*duration), "timer"});
    if (auto model = entry.displayModelName()) tags.push_back({std::move(*model), std::nullopt});
    return tags;
}

std::vector<HistoryEntryRowContent::Button> buttonsOf(const VoiceOperationHistoryEntry& entry, bool canRetry) {
    std::vector<HistoryEntryRowContent::Button> buttons;
    if (entry.audioRecordingFilename) buttons.push_back(HistoryEntryRowContent::Button::play);
    // A failed voice entry offers retry instead of copy, and neither when canRetry is false. A
    // failed automation entry falls to the copy branch and never gets retry.
    if (entry.isFailed() && entry.kind != VoiceOperationHistoryKind::aiAutomation) {
        if (canRetry) buttons.push_back(HistoryEntryRowContent::Button::retry);
    } else if (!entry.isNoSpeechDetected() && entry.allowsCopy()) {
        buttons.push_back(HistoryEntryRowContent::Button::copyFinalText);
    }
    buttons.push_back(HistoryEntryRowContent::Button::remove);
    return buttons;
}

}  // namespace

// An absent reason means retry is possible, so the reason's absence is passed on as canRetry.
HistoryEntryRowContent::HistoryEntryRowContent(const VoiceOperationHistoryEntry& entry, const std::optional<std::string>& retryUnavailableReason)
    : buttons(buttonsOf(entry, !retryUnavailableReason)) {
    const auto& failure = entry.failureStatus;
    if (!failure) {
        title = Title{entry.originalTranscript, entry.automationMethodSystemImageName()};
        secondaryLines = secondaryContent(entry);
        tags = metadataTags(entry);
    } else if (failure->kind == Case::noSpeechDetected) {
        noSpeechText = entry.noSpeechPlaceholderText().value_or("No speech detected");
        tags = metadataTags(entry);
    } else {
        const bool asr = failure->kind == Case::asrFailure;
        const Tone tone = asr ? Tone::red : Tone::orange;
        badge = Badge{asr ? "ASR fail" : "LLM fail", tone};
        // An LLM failure can still have a transcript, which stays as a title in the secondary
        // tone. After an ASR failure no title is set.
        if (!asr && !entry.originalTranscript.empty()) title = Title{entry.originalTranscript, entry.automationMethodSystemImageName(), Tone::secondary};
        errorLine = ErrorLine{keelbase::StructuredErrorPresentation(failure->message).summary, tone};
        // Says why in the very case where buttonsOf leaves out the retry button.
        if (retryUnavailableReason && entry.kind != VoiceOperationHistoryKind::aiAutomation)
            secondaryLines.push_back({"Retry", *retryUnavailableReason});
    }
}

std::string historyDurationText(std::int64_t milliseconds) {
    // 850 becomes "850 ms", while 1000 is already passed on as 1.0 seconds.
    if (milliseconds < 1000) return std::to_string(milliseconds) + " ms";
    return secondsText(static_cast<double>(milliseconds) / 1000);
}

std::optional<std::string> historyDurationText(const VoiceOperationHistoryEntry& entry) {
    if (entry.kind == VoiceOperationHistoryKind::aiAutomation) {
        // The measured operation duration wins whenever it is present, even at 0; total latency is
        // only the fallback.
        if (const auto milliseconds = entry.operationDurationMilliseconds ? entry.operationDurationMilliseconds : entry.totalLatencyMilliseconds())
            return historyDurationText(*milliseconds);
        return std::nullopt;
    }
    // A speech duration of zero or less counts as missing and falls through to the latency.
    if (entry.speechDurationSeconds && *entry.speechDurationSeconds > 0) return secondsText(*entry.speechDurationSeconds);
    if (const auto total = entry.totalLatencyMilliseconds()) return historyDurationText(*total);
    return std::nullopt;
}

// Only an ASR failure takes the entry route. Any other status, including no failure at all, gives
// llm.
HistoryRetryRoute retryRoute(const VoiceOperationHistoryEntry& entry) {
    return entry.failureStatus && entry.failureStatus->kind == Case::asrFailure ? HistoryRetryRoute::entry : HistoryRetryRoute::llm;
}

}  // namespace sonatrasettings
