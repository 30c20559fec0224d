/*
 * Converts the purpose and the stage of a voice capture to and from JSON, and hashes both. Each is
 * a variant, written as a case name with a payload object holding that case's data. Writing picks
 * the name by the variant's index, and reading turns the matched name back into an index for a
 * switch, so the name tables tie the two directions together. Three of the stages carry a purpose
 * of their own next to the request ID.
 */
#include <keelbase/SonatraExecutionState.h>
#include <keelbase/VoiceCapturePurpose.h>
#include <keelbase/VoiceCaptureStage.h>

#include <base/HashFeed.h>

#include <base/JsonCoding.h>

namespace keelbase {
namespace {

// Indexed by the variant's index when writing and by the matched position when reading, so the
// order has to follow the variant's alternatives and the switch in from_json. Changing a spelling
// makes JSON written earlier unreadable.
constexpr std::string_view purposeCases[] = {"transcriptionTest", "transcription", "promptPostProcessing", "aiAutomation"};
// The same rule holds here: index 1 writes "recording", and a decoded "recording" comes back as 1
// and selects case 1.
constexpr std::string_view stageCases[] = {"idle", "recording", "transcribing", "processing",
                                           "awaitingAutomationConfirmation", "automationRunning", "automationCompleted", "failed"};

// Works for any alternative with requestID and purpose members; the keys have to match those in
// readRequestAndPurpose.
template <class Case>
void writeRequestAndPurpose(base::Json& payload, const Case& stage) {
    base::encodeKey(payload, "requestID", stage.requestID);
    base::encodeKey(payload, "purpose", stage.purpose);
}

template <class Case>
Case readRequestAndPurpose(const base::Json& payload) {
    // Braces fill the members in order and evaluate left to right, so the ID has to be the first
    // member, and a bad ID is reported before a bad purpose.
    return Case{base::decodeKey<base::UUID>(payload, "requestID"), base::decodeKey<VoiceCapturePurpose>(payload, "purpose")};
}

}  // namespace

void to_json(base::Json& json, const VoiceCapturePurpose& purpose) {
    base::Json payload = base::Json::object();
    // Only this case adds data; the other purposes are written with an empty payload object.
    if (const auto* prompt = std::get_if<VoiceCapturePurpose::PromptPostProcessing>(&purpose.value))
        base::encodeKey(payload, "promptID", prompt->promptID);
    json = base::encodeCase(purposeCases[purpose.value.index()], payload);
}

void from_json(const base::Json& json, VoiceCapturePurpose& purpose) {
    // Stays outside the try block because the handler needs decoded.index, which exists only once
    // a case name has been matched.
    auto decoded = base::decodeCase(json, {purposeCases[0], purposeCases[1], purposeCases[2], purposeCases[3]});
    try {
        base::requireObject(decoded.payload);
        switch (decoded.index) {
        case 0: purpose = VoiceCapturePurpose::transcriptionTest(); break;
        case 1: purpose = VoiceCapturePurpose::transcription(); break;
        // The prompt ID may be missing, which gives a post-processing purpose without a chosen
        // prompt.
        case 2: purpose = VoiceCapturePurpose::promptPostProcessing(base::decodeOptionalKey<std::string>(decoded.payload, "promptID")); break;
        default: purpose = VoiceCapturePurpose::aiAutomation(); break;
        }
    } catch (const base::DecodingError& error) {
        // Puts the case name in front of the error, so that a failure inside the payload tells
        // which case it belongs to.
        throw error.prefixed(std::string(purposeCases[decoded.index]));
    }
}

void to_json(base::Json& json, const VoiceCaptureStage& stage) {
    using S = VoiceCaptureStage;
    base::Json payload = base::Json::object();
    std::visit(
        [&](const auto& value) {
            using Case = std::decay_t<decltype(value)>;
            // The branches are chosen at compile time, since the alternatives have different
            // members and an ordinary if would not compile. An alternative added later lands in
            // the last branch and must have a requestID or get a branch of its own.
            if constexpr (std::is_same_v<Case, S::Recording> || std::is_same_v<Case, S::Transcribing> ||
                          std::is_same_v<Case, S::Processing>) {
                writeRequestAndPurpose(payload, value);
            } else if constexpr (std::is_same_v<Case, S::Failed>) {
                base::encodeKey(payload, "requestID", value.requestID);
                base::encodeKey(payload, "message", value.message);
            } else if constexpr (!std::is_same_v<Case, S::Idle>) {
                base::encodeKey(payload, "requestID", value.requestID);
            }
        },
        stage.value);
    json = base::encodeCase(stageCases[stage.value.index()], payload);
}

void from_json(const base::Json& json, VoiceCaptureStage& stage) {
    using S = VoiceCaptureStage;
    auto decoded = base::decodeCase(json, {stageCases[0], stageCases[1], stageCases[2], stageCases[3], stageCases[4], stageCases[5],
                                           stageCases[6], stageCases[7]});
    const base::Json& payload = decoded.payload;
    try {
        base::requireObject(payload);
        switch (decoded.index) {
        case 0: stage = S::idle(); break;
        case 1: stage = {readRequestAndPurpose<S::Recording>(payload)}; break;
        case 2: stage = {readRequestAndPurpose<S::Transcribing>(payload)}; break;
        case 3: stage = {readRequestAndPurpose<S::Processing>(payload)}; break;
        case 4: stage = S::awaitingAutomationConfirmation(base::decodeKey<base::UUID>(payload, "requestID")); break;
        case 5: stage = S::automationRunning(base::decodeKey<base::UUID>(payload, "requestID")); break;
        case 6: stage = S::automationCompleted(base::decodeKey<base::UUID>(payload, "requestID")); break;
        default:
            // Index 7, "failed", ends up here. It may lack a request ID but must have a message.
            stage = S::failed(base::decodeOptionalKey<base::UUID>(payload, "requestID"), base::decodeKey<std::string>(payload, "message"));
            break;
        }
    } catch (const base::DecodingError& error) {
        throw error.prefixed(std::string(stageCases[decoded.index]));
    }
}

SonatraExecutionState SonatraExecutionState::idle() {
    // Built once, on the first call; callers receive a copy, so changing theirs does not affect
    // the shared state.
    static const SonatraExecutionState state{VoiceCaptureStage::idle()};
    return state;
}

}  // namespace keelbase

std::size_t std::hash<keelbase::VoiceCapturePurpose>::operator()(const keelbase::VoiceCapturePurpose& purpose) const noexcept {
    base::HashFeed h;
    // Feeding the index first lets the cases without data differ from one another.
    h << purpose.value.index();
    if (const auto* prompt = std::get_if<keelbase::VoiceCapturePurpose::PromptPostProcessing>(&purpose.value)) h << prompt->promptID;
    return h.value();
}

std::size_t std::hash<keelbase::VoiceCaptureStage>::operator()(const keelbase::VoiceCaptureStage& stage) const noexcept {
    using S = keelbase::VoiceCaptureStage;
    base::HashFeed h;
    // Recording and Transcribing can hold the same request ID and purpose; the index is what tells
    // them apart in the hash.
    h << stage.value.index();
    std::visit(
        [&](const auto& value) {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, S::Recording> || std::is_same_v<Case, S::Transcribing> ||
                          std::is_same_v<Case, S::Processing>) {
                h << value.requestID << value.purpose;
            } else if constexpr (std::is_same_v<Case, S::Failed>) {
                h << value.requestID << value.message;
            } else if constexpr (!std::is_same_v<Case, S::Idle>) {
                h << value.requestID;
            }
        },
        stage.value);
    return h.value();
}
