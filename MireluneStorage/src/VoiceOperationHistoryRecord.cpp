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

// Fields of one name are copied as they are; the kind, the method and the failure status are
// kept in their stored forms.
VoiceOperationHistoryRecord::VoiceOperationHistoryRecord(const VoiceOperationHistoryEntry& entry) {
    base::assignSameNamedFields(*this, entry);
    kindRawValue = base::rawValue(entry.kind);
    if (entry.automationMethod) automationMethodRawValue = base::rawValue(*entry.automationMethod);
    failureStatusData = storedjson::encode(entry.failureStatus);
}

VoiceOperationHistoryEntry VoiceOperationHistoryRecord::toEntry() const {
    VoiceOperationHistoryEntry entry;
    base::assignSameNamedFields(entry, *this);
    entry.kind = kindFromRawValue(kindRawValue);
    if (automationMethodRawValue) entry.automationMethod = base::fromRawValue<AIAutomationMethod>(*automationMethodRawValue);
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
