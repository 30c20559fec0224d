#pragma once

#include <keelbase/history/VoiceOperationHistoryEntry.h>

#include <base/Base64.h>
#include <base/Fields.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace mirelunestorage {

// How an entry field is kept in its column: as it is, in a column named as the field. The kind
// and the automation method are kept as raw texts and the failure status as its compact JSON
// (their columns named with the suffix), so rows written by other versions read back without
// failing.
template <class T>
struct StoredHistoryField {
    using Stored = T;
    static constexpr std::string_view columnSuffix = "";
    static const Stored& store(const T& value) { return value; }
    static T read(const Stored& stored) { return stored; }
};

template <>
struct StoredHistoryField<keelbase::VoiceOperationHistoryKind> {
    using Stored = std::string;
    static constexpr std::string_view columnSuffix = "RawValue";
    static Stored store(keelbase::VoiceOperationHistoryKind kind);
    // Any text but another kind's raw value, compared exactly, reads as rawRecognition.
    static keelbase::VoiceOperationHistoryKind read(const Stored& raw);
};

template <>
struct StoredHistoryField<std::optional<keelbase::AIAutomationMethod>> {
    using Stored = std::optional<std::string>;
    static constexpr std::string_view columnSuffix = "RawValue";
    static Stored store(const std::optional<keelbase::AIAutomationMethod>& method);
    // A text that names no method reads as absent.
    static std::optional<keelbase::AIAutomationMethod> read(const Stored& raw);
};

template <>
struct StoredHistoryField<std::optional<keelbase::VoiceOperationHistoryFailureStatus>> {
    using Stored = std::optional<base::Bytes>;
    static constexpr std::string_view columnSuffix = "Data";
    // A status that cannot be encoded is stored as absent.
    static Stored store(const std::optional<keelbase::VoiceOperationHistoryFailureStatus>& status);
    // Bytes that do not decode read as absent.
    static std::optional<keelbase::VoiceOperationHistoryFailureStatus> read(const Stored& data);
};

namespace detail {

template <class List>
struct StoredHistoryValues;

template <class... Members>
struct StoredHistoryValues<std::tuple<base::Field<keelbase::VoiceOperationHistoryEntry, Members>...>> {
    using type = std::tuple<typename StoredHistoryField<Members>::Stored...>;
};

}  // namespace detail

// The stored form of one history entry: one row of the history database, a column per entry
// field in the entry's field order, each holding the field's stored form.
struct VoiceOperationHistoryRecord {
    using Entry = keelbase::VoiceOperationHistoryEntry;
    using Values = detail::StoredHistoryValues<std::remove_cvref_t<decltype(base::Fields<Entry>::list)>>::type;

    Values values;

    VoiceOperationHistoryRecord() = default;
    // Never fails.
    explicit VoiceOperationHistoryRecord(const Entry& entry);
    // Never fails: each stored form reads back with its fallback.
    Entry toEntry() const;

    // The columns' names, in the order of `values`.
    static const std::vector<std::string>& columnNames();

    // The stored form of one entry field: stored<&Entry::kind>() is the kind's raw text.
    template <auto member>
    auto& stored() {
        return std::get<fieldIndex<member>()>(values);
    }
    template <auto member>
    const auto& stored() const {
        return std::get<fieldIndex<member>()>(values);
    }

    friend bool operator==(const VoiceOperationHistoryRecord&, const VoiceOperationHistoryRecord&) = default;

private:
    template <auto member>
    static consteval std::size_t fieldIndex() {
        std::size_t index = 0, found = std::tuple_size_v<Values>;
        std::apply(
            [&](const auto&... field) {
                ((found = sameMember(field.member, member) ? index : found, ++index), ...);
            },
            base::Fields<Entry>::list);
        return found;
    }
    template <class A, class B>
    static constexpr bool sameMember(A a, B b) {
        if constexpr (std::is_same_v<A, B>)
            return a == b;
        else
            return false;
    }
};

// Reads the history file of the earlier JSON format: {"schemaVersion": n, "entries": [...]},
// else a bare array of entries, else nothing. One entry that does not decode makes its whole
// shape fail. Never throws.
std::vector<keelbase::VoiceOperationHistoryEntry> decodeLegacyEntries(std::string_view bytes);

}  // namespace mirelunestorage
