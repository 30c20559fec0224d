/*
 * Converts history entries to the column values of a record and back, and decodes entries from two
 * legacy JSON layouts. Storing, reading and naming columns walk the entry's field list and the
 * record's value tuple in step, with StoredHistoryField supplying the stored form for each field
 * type. Both lists must therefore keep the same order.
 */
#include <mirelunestorage/VoiceOperationHistoryRecord.h>

#include "StoredJSON.h"

#include <base/JsonCoding.h>

namespace mirelunestorage {

using keelbase::AIAutomationMethod;
using keelbase::VoiceOperationHistoryEntry;
using keelbase::VoiceOperationHistoryFailureStatus;
using keelbase::VoiceOperationHistoryKind;

namespace {

// The legacy layout that wraps the entries in an object beside a version number; only the entries
// leave decodeLegacyEntries.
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

// Calls `visit(field, value)` for each entry field and its place in `values`.
template <class Values, class Visit>
void forEachStoredField(Values&& values, Visit&& visit) {
    // The indices come from the tuple's size: a tuple longer than the field list does not compile,
    // while entry fields past the tuple's end are not visited.
    [&]<std::size_t... index>(std::index_sequence<index...>) {
        (visit(std::get<index>(base::Fields<VoiceOperationHistoryEntry>::list), std::get<index>(values)), ...);
    }(std::make_index_sequence<std::tuple_size_v<std::remove_cvref_t<Values>>>{});
}

// The stored form of an entry field, as decltype(storedFormOf(field)).
template <class M>
StoredHistoryField<M> storedFormOf(const base::Field<VoiceOperationHistoryEntry, M>&);

}  // namespace

std::string StoredHistoryField<VoiceOperationHistoryKind>::store(VoiceOperationHistoryKind kind) { return std::string(base::rawValue(kind)); }

VoiceOperationHistoryKind StoredHistoryField<VoiceOperationHistoryKind>::read(const std::string& raw) {
    if (raw == base::rawValue(VoiceOperationHistoryKind::polishedRecognition)) return VoiceOperationHistoryKind::polishedRecognition;
    if (raw == base::rawValue(VoiceOperationHistoryKind::aiAutomation)) return VoiceOperationHistoryKind::aiAutomation;
    // Text that matches no other kind, unknown values included, reads as a raw recognition, so the
    // entry still loads.
    return VoiceOperationHistoryKind::rawRecognition;
}

std::optional<std::string> StoredHistoryField<std::optional<AIAutomationMethod>>::store(const std::optional<AIAutomationMethod>& method) {
    if (!method) return std::nullopt;
    return std::string(base::rawValue(*method));
}

std::optional<AIAutomationMethod> StoredHistoryField<std::optional<AIAutomationMethod>>::read(const std::optional<std::string>& raw) {
    if (!raw) return std::nullopt;
    return base::fromRawValue<AIAutomationMethod>(*raw);
}

std::optional<base::Bytes> StoredHistoryField<std::optional<VoiceOperationHistoryFailureStatus>>::store(
    const std::optional<VoiceOperationHistoryFailureStatus>& status) {
    // A missing status and one that cannot be encoded both give no bytes, which the column holds
    // as NULL.
    return storedjson::encode(status);
}

std::optional<VoiceOperationHistoryFailureStatus> StoredHistoryField<std::optional<VoiceOperationHistoryFailureStatus>>::read(
    const std::optional<base::Bytes>& data) {
    // Bytes that do not decode read as no status, so the rest of the entry is kept.
    return storedjson::decode<VoiceOperationHistoryFailureStatus>(data);
}

VoiceOperationHistoryRecord::VoiceOperationHistoryRecord(const VoiceOperationHistoryEntry& entry) {
    forEachStoredField(values, [&](const auto& field, auto& value) {
        // storedFormOf is never called, which is why it needs no body: decltype takes its return
        // type, and that names the converter for this field.
        value = decltype(storedFormOf(field))::store(entry.*field.member);
    });
}

VoiceOperationHistoryEntry VoiceOperationHistoryRecord::toEntry() const {
    VoiceOperationHistoryEntry entry;
    forEachStoredField(values, [&](const auto& field, const auto& value) {
        entry.*field.member = decltype(storedFormOf(field))::read(value);
    });
    return entry;
}

const std::vector<std::string>& VoiceOperationHistoryRecord::columnNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        // The empty values only supply the tuple's shape; their contents are ignored.
        forEachStoredField(Values{}, [&](const auto& field, const auto&) {
            list.push_back(std::string(field.name) + std::string(decltype(storedFormOf(field))::columnSuffix));
        });
        return list;
    }();
    return names;
}

// Tries the wrapped object first and then a bare array of entries. Input that is not JSON, or fits
// neither layout, gives an empty list, which a caller cannot tell from a history without entries.
std::vector<VoiceOperationHistoryEntry> decodeLegacyEntries(std::string_view bytes) {
    base::Json json;
    try {
        json = base::parseJson(bytes);
    } catch (const std::exception&) {
        return {};
    }
    try {
        // A wrapped payload that decodes ends the search here even when its list is empty; the
        // array layout is tried only after a failure.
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
