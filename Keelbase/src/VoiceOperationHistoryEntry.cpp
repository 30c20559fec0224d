/*
 * Answers what a history list needs to know about one finished voice operation, and stores, reads
 * and hashes the entry. The display helpers treat blank optional texts as absent and fall back to
 * the next best source. Failure queries split the one failure status into real failures and
 * recordings without speech. The writer, the reader and the hash each list the fields by hand, so
 * a new field has to be added to all three.
 */
#include <keelbase/VoiceOperationHistoryEntry.h>

#include <keelbase/VoiceOperationTokenizer.h>

#include <base/HashFeed.h>

#include <base/JsonCoding.h>
#include <base/Text.h>

namespace keelbase {
namespace {

// Gives the text without surrounding white space, or nothing if it is absent or blank: "  a "
// becomes "a", while "   " becomes nullopt. The fallback chains below rely on this to skip blank
// values.
std::optional<std::string> trimmedNonEmpty(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string result = base::trimmed(*text);
    if (result.empty()) return std::nullopt;
    return result;
}

}  // namespace

// Falls back to the model ID when the display name is absent or blank; with "  " and "m1" the
// result is "m1". If both are blank there is no name.
std::optional<std::string> VoiceOperationHistoryEntry::displayModelName() const {
    if (auto name = trimmedNonEmpty(modelDisplayName)) return name;
    return trimmedNonEmpty(modelID);
}

std::optional<std::string> VoiceOperationHistoryEntry::automationMethodSystemImageName() const {
    // Entries without an automation method have no image, and the optional must not be
    // dereferenced for them.
    if (!automationMethod) return std::nullopt;
    return systemImageName(*automationMethod);
}

bool VoiceOperationHistoryEntry::allowsCopy() const {
    if (kind != VoiceOperationHistoryKind::aiAutomation) return true;
    // An empty method compares unequal to any value, so an automation entry without a method
    // cannot be copied.
    return automationMethod == AIAutomationMethod::scriptAutomation;
}

// For automation entries, takes the first usable text in the order detail, summary, command, final
// text. With a blank detail and the summary " Done " it returns "Done". It does not consult
// allowsCopy, so callers have to ask that separately.
std::string VoiceOperationHistoryEntry::copyText() const {
    if (kind != VoiceOperationHistoryKind::aiAutomation) return finalText;
    if (auto detail = trimmedNonEmpty(automationResultDetail)) return *detail;
    if (auto summary = trimmedNonEmpty(automationResultSummary)) return *summary;
    // Unlike the two texts before it, the command is returned untrimmed, and a command that is
    // present but blank still wins over the final text.
    if (automationCommand) return *automationCommand;
    return finalText;
}

// A recording without speech has a failure status but does not count as failed. With no status,
// both this and isNoSpeechDetected are false; with one, exactly one of them is true.
bool VoiceOperationHistoryEntry::isFailed() const {
    return failureStatus && failureStatus->kind != VoiceOperationHistoryFailureStatus::Case::noSpeechDetected;
}

bool VoiceOperationHistoryEntry::isNoSpeechDetected() const {
    return failureStatus && failureStatus->kind == VoiceOperationHistoryFailureStatus::Case::noSpeechDetected;
}

std::optional<std::string> VoiceOperationHistoryEntry::noSpeechPlaceholderText() const {
    // This check also guarantees that failureStatus holds a value, which the next line
    // dereferences.
    if (!isNoSpeechDetected()) return std::nullopt;
    if (auto message = trimmedNonEmpty(failureStatus->message)) return message;
    return "No speech detected";
}

// Counts the words as spoken, while the output count uses the final text. Both go through the same
// tokenizer, so the two numbers can be compared.
std::int64_t VoiceOperationHistoryEntry::inputWordCount() const { return wordCount(originalTranscript); }
std::int64_t VoiceOperationHistoryEntry::outputWordCount() const { return wordCount(finalText); }

// Adds up the stages that were measured. Durations of 300 and 50 with the rest absent give 350;
// with none measured the result is nullopt rather than 0, which keeps "unknown" apart from "took
// no time". speechDurationSeconds is not part of the sum, being the only duration in seconds.
std::optional<std::int64_t> VoiceOperationHistoryEntry::totalLatencyMilliseconds() const {
    std::optional<std::int64_t> total;
    for (const auto& duration : {asrDurationMilliseconds, cleaningDurationMilliseconds, autocorrectDurationMilliseconds,
                                 promptDurationMilliseconds, operationDurationMilliseconds})
        if (duration) total = total.value_or(0) + *duration;
    return total;
}

std::int64_t VoiceOperationHistoryEntry::wordCount(std::string_view text) { return VoiceOperationTokenizer::wordCount(text); }

// The keys are the stored format and have to stay equal to those in from_json.
void to_json(base::Json& json, const VoiceOperationHistoryEntry& e) {
    json = base::Json::object();
    base::encodeKey(json, "id", e.id);
    base::encodeKey(json, "kind", e.kind);
    base::encodeKey(json, "createdAt", e.createdAt);
    base::encodeKey(json, "originalTranscript", e.originalTranscript);
    base::encodeKey(json, "cleanedTranscript", e.cleanedTranscript);
    base::encodeKey(json, "polishedText", e.polishedText);
    base::encodeKey(json, "finalText", e.finalText);
    base::encodeKey(json, "modelID", e.modelID);
    base::encodeKey(json, "providerID", e.providerID);
    base::encodeKey(json, "modelDisplayName", e.modelDisplayName);
    base::encodeKey(json, "promptName", e.promptName);
    base::encodeKey(json, "asrModelID", e.asrModelID);
    base::encodeKey(json, "asrDurationMilliseconds", e.asrDurationMilliseconds);
    base::encodeKey(json, "cleaningDurationMilliseconds", e.cleaningDurationMilliseconds);
    base::encodeKey(json, "autocorrectDurationMilliseconds", e.autocorrectDurationMilliseconds);
    base::encodeKey(json, "promptDurationMilliseconds", e.promptDurationMilliseconds);
    base::encodeKey(json, "operationDurationMilliseconds", e.operationDurationMilliseconds);
    base::encodeKey(json, "speechDurationSeconds", e.speechDurationSeconds);
    base::encodeKey(json, "automationMethod", e.automationMethod);
    base::encodeKey(json, "automationTaskTitle", e.automationTaskTitle);
    base::encodeKey(json, "automationCommand", e.automationCommand);
    base::encodeKey(json, "automationGeneratedCode", e.automationGeneratedCode);
    base::encodeKey(json, "automationResultSummary", e.automationResultSummary);
    base::encodeKey(json, "automationResultDetail", e.automationResultDetail);
    base::encodeKey(json, "automationExitCode", e.automationExitCode);
    base::encodeKey(json, "audioRecordingFilename", e.audioRecordingFilename);
    base::encodeKey(json, "failureStatus", e.failureStatus);
}

// Requires the ID, kind, creation date, original transcript and final text; all other keys may be
// missing and then read as empty optionals, so entries stored before such a field existed still
// load. A new field should be read as optional for the same reason. Members are assigned one by
// one, so after an exception the entry is partly overwritten and should be discarded.
void from_json(const base::Json& json, VoiceOperationHistoryEntry& e) {
    using base::decodeKey;
    using base::decodeOptionalKey;
    using Text = std::string;
    e.id = decodeKey<base::UUID>(json, "id");
    e.kind = decodeKey<VoiceOperationHistoryKind>(json, "kind");
    e.createdAt = decodeKey<base::Date>(json, "createdAt");
    e.originalTranscript = decodeKey<Text>(json, "originalTranscript");
    e.cleanedTranscript = decodeOptionalKey<Text>(json, "cleanedTranscript");
    e.polishedText = decodeOptionalKey<Text>(json, "polishedText");
    e.finalText = decodeKey<Text>(json, "finalText");
    e.modelID = decodeOptionalKey<Text>(json, "modelID");
    e.providerID = decodeOptionalKey<Text>(json, "providerID");
    e.modelDisplayName = decodeOptionalKey<Text>(json, "modelDisplayName");
    e.promptName = decodeOptionalKey<Text>(json, "promptName");
    e.asrModelID = decodeOptionalKey<Text>(json, "asrModelID");
    e.asrDurationMilliseconds = decodeOptionalKey<std::int64_t>(json, "asrDurationMilliseconds");
    e.cleaningDurationMilliseconds = decodeOptionalKey<std::int64_t>(json, "cleaningDurationMilliseconds");
    e.autocorrectDurationMilliseconds = decodeOptionalKey<std::int64_t>(json, "autocorrectDurationMilliseconds");
    e.promptDurationMilliseconds = decodeOptionalKey<std::int64_t>(json, "promptDurationMilliseconds");
    e.operationDurationMilliseconds = decodeOptionalKey<std::int64_t>(json, "operationDurationMilliseconds");
    e.speechDurationSeconds = decodeOptionalKey<double>(json, "speechDurationSeconds");
    e.automationMethod = decodeOptionalKey<AIAutomationMethod>(json, "automationMethod");
    e.automationTaskTitle = decodeOptionalKey<Text>(json, "automationTaskTitle");
    e.automationCommand = decodeOptionalKey<Text>(json, "automationCommand");
    e.automationGeneratedCode = decodeOptionalKey<Text>(json, "automationGeneratedCode");
    e.automationResultSummary = decodeOptionalKey<Text>(json, "automationResultSummary");
    e.automationResultDetail = decodeOptionalKey<Text>(json, "automationResultDetail");
    e.automationExitCode = decodeOptionalKey<std::int64_t>(json, "automationExitCode");
    e.audioRecordingFilename = decodeOptionalKey<Text>(json, "audioRecordingFilename");
    e.failureStatus = decodeOptionalKey<VoiceOperationHistoryFailureStatus>(json, "failureStatus");
}

}  // namespace keelbase

// Feeds the same fields that to_json writes. If equality ever ignores one of them, it has to leave
// the hash too, because equal entries must have equal hashes.
std::size_t std::hash<keelbase::VoiceOperationHistoryEntry>::operator()(const keelbase::VoiceOperationHistoryEntry& e) const noexcept {
    base::HashFeed h;
    h << e.id << e.kind << e.createdAt << e.originalTranscript << e.cleanedTranscript << e.polishedText;
    h << e.finalText << e.modelID << e.providerID << e.modelDisplayName << e.promptName << e.asrModelID;
    h << e.asrDurationMilliseconds << e.cleaningDurationMilliseconds << e.autocorrectDurationMilliseconds;
    h << e.promptDurationMilliseconds << e.operationDurationMilliseconds << e.speechDurationSeconds;
    h << e.automationMethod << e.automationTaskTitle << e.automationCommand << e.automationGeneratedCode;
    h << e.automationResultSummary << e.automationResultDetail << e.automationExitCode;
    h << e.audioRecordingFilename << e.failureStatus;
    return h.value();
}
