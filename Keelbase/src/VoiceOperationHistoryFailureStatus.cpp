/*
 * Stores a failure status as a case name with a message, reads it back and hashes it. The enum's
 * numeric value links the kind to its name in both directions.
 */
#include <keelbase/VoiceOperationHistoryFailureStatus.h>

#include <base/HashFeed.h>

#include <base/JsonCoding.h>

namespace keelbase {
namespace {
// The position is the enum value, so the order has to follow Case, with values running from 0 to
// 2.
constexpr std::string_view caseNames[] = {"asrFailure", "llmFailure", "noSpeechDetected"};
}

void to_json(base::Json& json, const VoiceOperationHistoryFailureStatus& status) {
    base::Json payload = base::Json::object();
    base::encodeKey(payload, "message", status.message);
    json = base::encodeCase(caseNames[static_cast<int>(status.kind)], payload);
}

void from_json(const base::Json& json, VoiceOperationHistoryFailureStatus& status) {
    auto decoded = base::decodeCase(json, {caseNames[0], caseNames[1], caseNames[2]});
    try {
        status.message = base::decodeKey<std::string>(decoded.payload, "message");
    } catch (const base::DecodingError& error) {
        throw error.prefixed(std::string(caseNames[decoded.index]));
    }
    // Set only after the message was decoded, so a failed read leaves the status unchanged.
    status.kind = static_cast<VoiceOperationHistoryFailureStatus::Case>(decoded.index);
}

}  // namespace keelbase

std::size_t std::hash<keelbase::VoiceOperationHistoryFailureStatus>::operator()(
    const keelbase::VoiceOperationHistoryFailureStatus& status) const noexcept {
    return (base::HashFeed() << static_cast<int>(status.kind) << status.message).value();
}
