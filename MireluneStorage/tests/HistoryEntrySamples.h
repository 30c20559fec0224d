#pragma once

// History entries the record and store tests share: one with only the fields that must be set,
// and one with every field set, in values each column type must keep exactly (quotes, text
// beyond ASCII, a fraction of a second, a negative duration).
#include <keelbase/history/VoiceOperationHistoryEntry.h>

namespace mirelunestorage::historysamples {

inline keelbase::VoiceOperationHistoryEntry minimalEntry() {
    keelbase::VoiceOperationHistoryEntry entry;
    entry.id = *base::UUID::fromString("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
    entry.kind = keelbase::VoiceOperationHistoryKind::aiAutomation;
    entry.createdAt = base::Date{734567890.25};
    entry.originalTranscript = "open the mail";
    entry.finalText = "Open the mail.";
    return entry;
}

inline keelbase::VoiceOperationHistoryEntry fullEntry() {
    auto entry = minimalEntry();
    entry.id = *base::UUID::fromString("A1E2D3C4-4B5A-6978-8796-A5B4C3D2E1F0");
    entry.createdAt = base::Date{734567900.25};
    entry.originalTranscript = "öffne die 'Mail'";
    entry.cleanedTranscript = "öffne die Mail";
    entry.polishedText = "Öffne Mail.";
    entry.finalText = "Mail geöffnet.";
    entry.modelID = "gpt";
    entry.providerID = "openai";
    entry.modelDisplayName = "GPT";
    entry.promptName = "Correct";
    entry.asrModelID = "openai-whisper-base";
    entry.asrDurationMilliseconds = 1;
    entry.cleaningDurationMilliseconds = 2;
    entry.autocorrectDurationMilliseconds = 3;
    entry.promptDurationMilliseconds = 4;
    entry.operationDurationMilliseconds = -5;
    entry.speechDurationSeconds = 6.5;
    entry.automationMethod = keelbase::AIAutomationMethod::browserUse;
    entry.automationTaskTitle = "Mail";
    entry.automationCommand = "xdg-open mailto:";
    entry.automationGeneratedCode = "echo done";
    entry.automationResultSummary = "done";
    entry.automationResultDetail = "all done";
    entry.automationExitCode = 0;
    entry.audioRecordingFilename = "take.wav";
    entry.failureStatus = keelbase::VoiceOperationHistoryFailureStatus::asrFailure("no network");
    return entry;
}

}  // namespace mirelunestorage::historysamples
