#pragma once

#include <keelbase/history/VoiceOperationHistoryEntry.h>

#include <base/Base64.h>
#include <base/Date.h>
#include <base/Fields.h>
#include <base/UUID.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirelunestorage {

// The stored form of one history entry: one row of the history database, a column per field.
// The kind and the automation method are kept as raw texts and the failure status as its
// compact JSON, so rows written by other versions read back without failing.
struct VoiceOperationHistoryRecord {
    base::UUID id;
    std::string kindRawValue;
    base::Date createdAt;
    std::string originalTranscript;
    std::optional<std::string> cleanedTranscript;
    std::optional<std::string> polishedText;
    std::string finalText;
    std::optional<std::string> modelID;
    std::optional<std::string> providerID;
    std::optional<std::string> modelDisplayName;
    std::optional<std::string> promptName;
    std::optional<std::string> asrModelID;
    std::optional<std::int64_t> asrDurationMilliseconds;
    std::optional<std::int64_t> cleaningDurationMilliseconds;
    std::optional<std::int64_t> autocorrectDurationMilliseconds;
    std::optional<std::int64_t> promptDurationMilliseconds;
    std::optional<std::int64_t> operationDurationMilliseconds;
    std::optional<double> speechDurationSeconds;
    std::optional<std::string> automationMethodRawValue;
    std::optional<std::string> automationTaskTitle;
    std::optional<std::string> automationCommand;
    std::optional<std::string> automationGeneratedCode;
    std::optional<std::string> automationResultSummary;
    std::optional<std::string> automationResultDetail;
    std::optional<std::int64_t> automationExitCode;
    std::optional<std::string> audioRecordingFilename;
    std::optional<base::Bytes> failureStatusData;

    VoiceOperationHistoryRecord() = default;
    // Never fails: a failure status that cannot be encoded is stored as absent.
    explicit VoiceOperationHistoryRecord(const keelbase::VoiceOperationHistoryEntry& entry);

    // Never fails: an unknown kind reads as rawRecognition; an unknown method and failure
    // bytes that do not decode read as absent.
    keelbase::VoiceOperationHistoryEntry toEntry() const;

    friend bool operator==(const VoiceOperationHistoryRecord&, const VoiceOperationHistoryRecord&) = default;
};

// Reads the history file of the earlier JSON format: {"schemaVersion": n, "entries": [...]},
// else a bare array of entries, else nothing. One entry that does not decode makes its whole
// shape fail. Never throws.
std::vector<keelbase::VoiceOperationHistoryEntry> decodeLegacyEntries(std::string_view bytes);

}  // namespace mirelunestorage

// The record's fields are the history table's columns, in this order.
template <>
struct base::Fields<mirelunestorage::VoiceOperationHistoryRecord> {
    using R = mirelunestorage::VoiceOperationHistoryRecord;
    static constexpr std::tuple list{
        Field{"id", &R::id},
        Field{"kindRawValue", &R::kindRawValue},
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
        Field{"automationMethodRawValue", &R::automationMethodRawValue},
        Field{"automationTaskTitle", &R::automationTaskTitle},
        Field{"automationCommand", &R::automationCommand},
        Field{"automationGeneratedCode", &R::automationGeneratedCode},
        Field{"automationResultSummary", &R::automationResultSummary},
        Field{"automationResultDetail", &R::automationResultDetail},
        Field{"automationExitCode", &R::automationExitCode},
        Field{"audioRecordingFilename", &R::audioRecordingFilename},
        Field{"failureStatusData", &R::failureStatusData},
    };
};
