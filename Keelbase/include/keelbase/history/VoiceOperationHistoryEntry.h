/*
 * Defines the record kept for one voice operation, from its transcripts through the models and
 * timings to any automation result. Stages that may not have run are optional members, while the
 * kind, creation time, original transcript and final text are present in each entry. Display and
 * statistics values come from const methods and are not stored, so they have no entry in the field
 * list at the end. That list ties each stored member to its external name.
 */
#pragma once

#include <keelbase/automation/AIAutomationMethod.h>
#include <keelbase/history/VoiceOperationHistoryFailureStatus.h>
#include <keelbase/history/VoiceOperationHistoryKind.h>

#include <base/Date.h>
#include <base/Fields.h>
#include <base/Json.h>
#include <base/UUID.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace keelbase {

// One finished voice operation in the history: the texts of each stage, the models used, the
// stage timings, what an automation ran and returned, the kept recording and why it failed.
// Its identity in lists and in the store is `id`.
struct VoiceOperationHistoryEntry {
    base::UUID id;
    VoiceOperationHistoryKind kind = VoiceOperationHistoryKind::rawRecognition;
    base::Date createdAt;
    std::string originalTranscript;
    std::optional<std::string> cleanedTranscript;
    std::optional<std::string> polishedText;
    std::string finalText;
    // Separate from asrModelID below, so an entry can name two different models.
    std::optional<std::string> modelID;
    std::optional<std::string> providerID;
    std::optional<std::string> modelDisplayName;
    std::optional<std::string> promptName;
    std::optional<std::string> asrModelID;
    // An absent duration differs from a measured 0, so test the optional before adding or showing
    // it. The durations named Milliseconds are whole numbers.
    std::optional<std::int64_t> asrDurationMilliseconds;
    std::optional<std::int64_t> cleaningDurationMilliseconds;
    std::optional<std::int64_t> autocorrectDurationMilliseconds;
    std::optional<std::int64_t> promptDurationMilliseconds;
    std::optional<std::int64_t> operationDurationMilliseconds;
    // Unlike the timings above, this is in fractional seconds: 1.5 here equals 1500 in their unit,
    // so convert before combining them.
    std::optional<double> speechDurationSeconds;
    std::optional<AIAutomationMethod> automationMethod;
    std::optional<std::string> automationTaskTitle;
    std::optional<std::string> automationCommand;
    std::optional<std::string> automationGeneratedCode;
    std::optional<std::string> automationResultSummary;
    std::optional<std::string> automationResultDetail;
    // No value and exit code 0 are different states; test for presence before comparing with 0.
    std::optional<std::int64_t> automationExitCode;
    std::optional<std::string> audioRecordingFilename;
    // Empty when no failure is recorded. The optional is needed because a default-constructed
    // status already names a failure case.
    std::optional<VoiceOperationHistoryFailureStatus> failureStatus;

    // Values derived on every read.
    std::optional<std::string> displayModelName() const;
    std::optional<std::string> automationMethodSystemImageName() const;
    bool allowsCopy() const;
    // Returns a plain string and cannot signal that copying is disallowed; allowsCopy answers that
    // separately.
    std::string copyText() const;
    bool isFailed() const;
    bool isNoSpeechDetected() const;
    std::optional<std::string> noSpeechPlaceholderText() const;
    std::int64_t inputWordCount() const;
    std::int64_t outputWordCount() const;
    std::optional<std::int64_t> totalLatencyMilliseconds() const;

    // Static, so text outside an entry can be counted too. The view does not own its characters,
    // which must stay alive during the call.
    static std::int64_t wordCount(std::string_view text);

    // Compares every member, not just id: two entries with the same id but different finalText are
    // unequal. Match on id to find an entry, and use this to detect a change.
    friend bool operator==(const VoiceOperationHistoryEntry&, const VoiceOperationHistoryEntry&) = default;
};

}  // namespace keelbase

template <>
struct base::Fields<keelbase::VoiceOperationHistoryEntry> {
    using R = keelbase::VoiceOperationHistoryEntry;
    // Lists the data members in declaration order. A new member missing here still compiles and
    // still counts in operator==, but code that walks this list will not see it.
    static constexpr std::tuple list{
        Field{"id", &R::id},
        Field{"kind", &R::kind},
        Field{"createdAt", &R::createdAt},
        Field{"originalTranscript", &R::originalTranscript},
        Field{"cleanedTranscript", &R::cleanedTranscript},
        Field{"polishedText", &R::polishedText},
        Field{"finalText", &R::finalText},
        Field{"modelID", &R::modelID},
        Field{"providerID", &R::providerID},
        Field{"modelDisplayName", &R::modelDisplayName},
        Field{"promptName", &R::promptName},
        Field{"asrModelID", &R::asrModelID},
        Field{"asrDurationMilliseconds", &R::asrDurationMilliseconds},
        Field{"cleaningDurationMilliseconds", &R::cleaningDurationMilliseconds},
        Field{"autocorrectDurationMilliseconds", &R::autocorrectDurationMilliseconds},
        Field{"promptDurationMilliseconds", &R::promptDurationMilliseconds},
        Field{"operationDurationMilliseconds", &R::operationDurationMilliseconds},
        Field{"speechDurationSeconds", &R::speechDurationSeconds},
        Field{"automationMethod", &R::automationMethod},
        Field{"automationTaskTitle", &R::automationTaskTitle},
        Field{"automationCommand", &R::automationCommand},
        Field{"automationGeneratedCode", &R::automationGeneratedCode},
        Field{"automationResultSummary", &R::automationResultSummary},
        Field{"automationResultDetail", &R::automationResultDetail},
        Field{"automationExitCode", &R::automationExitCode},
        Field{"audioRecordingFilename", &R::audioRecordingFilename},
        Field{"failureStatus", &R::failureStatus},
    };
};
