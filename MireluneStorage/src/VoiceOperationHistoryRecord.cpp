#include <mirelunestorage/VoiceOperationHistoryRecord.h>

#include "StoredJSON.h"

#include <base/JsonCoding.h>

namespace mirelunestorage {

using keelbase::AIAutomationMethod;
using keelbase::VoiceOperationHistoryEntry;
using keelbase::VoiceOperationHistoryFailureStatus;
using keelbase::VoiceOperationHistoryKind;

namespace {

VoiceOperationHistoryKind kindFromRawValue(const std::string& raw) {
    if (raw == base::rawValue(VoiceOperationHistoryKind::polishedRecognition)) return VoiceOperationHistoryKind::polishedRecognition;
    if (raw == base::rawValue(VoiceOperationHistoryKind::aiAutomation)) return VoiceOperationHistoryKind::aiAutomation;
    return VoiceOperationHistoryKind::rawRecognition;
}

struct LegacyPayload {
    std::int64_t schemaVersion = 0;
    std::vector<VoiceOperationHistoryEntry> entries;
};

LegacyPayload decodeLegacyPayload(const base::Json& json) {
    LegacyPayload payload;
    payload.schemaVersion = base::decodeKey<std::int64_t>(json, "schemaVersion");
    payload.entries = base::decodeKey<std::vector<VoiceOperationHistoryEntry>>(json, "entries");
    return payload;
}

}  // namespace

VoiceOperationHistoryRecord::VoiceOperationHistoryRecord(const VoiceOperationHistoryEntry& entry)
    : id(entry.id),
      kindRawValue(base::rawValue(entry.kind)),
      createdAt(entry.createdAt),
      originalTranscript(entry.originalTranscript),
      cleanedTranscript(entry.cleanedTranscript),
      polishedText(entry.polishedText),
      finalText(entry.finalText),
      modelID(entry.modelID),
      providerID(entry.providerID),
      modelDisplayName(entry.modelDisplayName),
      promptName(entry.promptName),
      asrModelID(entry.asrModelID),
      asrDurationMilliseconds(entry.asrDurationMilliseconds),
      cleaningDurationMilliseconds(entry.cleaningDurationMilliseconds),
      autocorrectDurationMilliseconds(entry.autocorrectDurationMilliseconds),
      promptDurationMilliseconds(entry.promptDurationMilliseconds),
      operationDurationMilliseconds(entry.operationDurationMilliseconds),
      speechDurationSeconds(entry.speechDurationSeconds),
      automationMethodRawValue(entry.automationMethod ? std::optional<std::string>(base::rawValue(*entry.automationMethod))
                                                      : std::nullopt),
      automationTaskTitle(entry.automationTaskTitle),
      automationCommand(entry.automationCommand),
      automationGeneratedCode(entry.automationGeneratedCode),
      automationResultSummary(entry.automationResultSummary),
      automationResultDetail(entry.automationResultDetail),
      automationExitCode(entry.automationExitCode),
      audioRecordingFilename(entry.audioRecordingFilename),
      failureStatusData(storedjson::encode(entry.failureStatus)) {}

VoiceOperationHistoryEntry VoiceOperationHistoryRecord::toEntry() const {
    VoiceOperationHistoryEntry entry;
    entry.id = id;
    entry.kind = kindFromRawValue(kindRawValue);
    entry.createdAt = createdAt;
    entry.originalTranscript = originalTranscript;
    entry.cleanedTranscript = cleanedTranscript;
    entry.polishedText = polishedText;
    entry.finalText = finalText;
    entry.modelID = modelID;
    entry.providerID = providerID;
    entry.modelDisplayName = modelDisplayName;
    entry.promptName = promptName;
    entry.asrModelID = asrModelID;
    entry.asrDurationMilliseconds = asrDurationMilliseconds;
    entry.cleaningDurationMilliseconds = cleaningDurationMilliseconds;
    entry.autocorrectDurationMilliseconds = autocorrectDurationMilliseconds;
    entry.promptDurationMilliseconds = promptDurationMilliseconds;
    entry.operationDurationMilliseconds = operationDurationMilliseconds;
    entry.speechDurationSeconds = speechDurationSeconds;
    entry.automationMethod = automationMethodRawValue ? base::fromRawValue<AIAutomationMethod>(*automationMethodRawValue) : std::nullopt;
    entry.automationTaskTitle = automationTaskTitle;
    entry.automationCommand = automationCommand;
    entry.automationGeneratedCode = automationGeneratedCode;
    entry.automationResultSummary = automationResultSummary;
    entry.automationResultDetail = automationResultDetail;
    entry.automationExitCode = automationExitCode;
    entry.audioRecordingFilename = audioRecordingFilename;
    entry.failureStatus = storedjson::decode<VoiceOperationHistoryFailureStatus>(failureStatusData);
    return entry;
}

std::vector<VoiceOperationHistoryEntry> decodeLegacyEntries(std::string_view bytes) {
    base::Json json;
    try {
        json = base::parseJson(bytes);
    } catch (const std::exception&) {
        return {};
    }
    try {
        return decodeLegacyPayload(json).entries;
    } catch (const std::exception&) {
    }
    try {
        return base::decode<std::vector<VoiceOperationHistoryEntry>>(json);
    } catch (const std::exception&) {
    }
    return {};
}

}  // namespace mirelunestorage
