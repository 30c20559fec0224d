/*
 * Writes a failure status to JSON and reads it back, with the raw names of the kinds shared by
 * both directions.
 */
#include <keelbase/history/VoiceOperationHistoryFailureStatus.h>

#include <base/JsonCoding.h>

namespace keelbase {

using Case = VoiceOperationHistoryFailureStatus::Case;

// The kind is the object's one key, and every kind carries the message.
void to_json(base::Json& json, const VoiceOperationHistoryFailureStatus& status) {
    base::Json payload = base::Json::object();
    base::encodeKey(payload, "message", status.message);
    json = base::encodeCase(base::rawValue(status.kind), payload);
}

void from_json(const base::Json& json, VoiceOperationHistoryFailureStatus& status) {
    static constexpr auto names = base::rawValueNames<Case>();
    auto decoded = base::decodeCase(json, names);
    // The error from decoding the payload starts below the kind, so the kind's name is put in
    // front before it travels on.
    try {
        status.message = base::decodeKey<std::string>(decoded.payload, "message");
    } catch (const base::DecodingError& error) {
        throw error.prefixed(std::string(names[decoded.index]));
    }
    // The index was found in names, so this lookup needs names and cases to list the kinds in the
    // same order.
    status.kind = base::RawValues<Case>::cases[decoded.index].value;
}

}  // namespace keelbase
