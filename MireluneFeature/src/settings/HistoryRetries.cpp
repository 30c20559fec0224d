/*
 * Supports retrying entries of the voice history. One part judges whether a recording can be used
 * again, HistoryRetryTracker notices entries deleted or cleared during a retry, and the last
 * functions build the entry that results. Each retry pairs one begin with one end and asks isGone
 * in between. The entry builders change their own copy, so storing it is left to the caller.
 */
#include <mirelunefeature/settings/HistoryRetries.h>

#include <mirelunestorage/VoiceOperationHistoryStore.h>
#include <sonatra/audio/AudioWAVDecoder.h>

#include <base/FileContents.h>
#include <base/Text.h>

namespace mirelunefeature::bridge {

namespace {

// Frames of 10 ms at the recordings' 16 kHz.
constexpr std::int64_t retrySamplesPerFrame = 160;

}  // namespace

// A missing location, a file that cannot be read and data that cannot be decoded all come back as
// empty.
std::optional<std::vector<sonatra::PCMFrame>> storedRetryRecording(const std::string& filename) {
    const auto url = mirelunestorage::VoiceOperationHistoryStore::audioRecordingURL(filename);
    if (!url) return std::nullopt;
    try {
        return sonatra::AudioWAVDecoder::decode(base::readFile(*url), retrySamplesPerFrame);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// An empty result means no objection, which includes entries that did not fail in speech
// recognition. The checks run from cheap to costly: file name, file, then a full decode whose
// frames are thrown away.
std::optional<std::string> wholeRetryUnavailableReason(const keelbase::VoiceOperationHistoryEntry& entry) {
    using Case = keelbase::VoiceOperationHistoryFailureStatus::Case;
    if (!entry.failureStatus || entry.failureStatus->kind != Case::asrFailure) return std::nullopt;
    if (!entry.audioRecordingFilename) return "Unavailable: the recording was not kept.";
    const auto url = mirelunestorage::VoiceOperationHistoryStore::audioRecordingURL(*entry.audioRecordingFilename);
    std::error_code error;
    // With the error_code overload a file system error yields false instead of an exception, so it
    // is reported as a missing recording.
    if (!url || !std::filesystem::is_regular_file(*url, error)) return "Unavailable: the recording is missing.";
    if (!storedRetryRecording(*entry.audioRecordingFilename)) return "Unavailable: the recording is not a readable WAV file.";
    return std::nullopt;
}

// The ticket keeps the generation of its start. One begun at generation 4 is gone once allCleared
// makes it 5, while one begun after that is not.
HistoryRetryTracker::Ticket HistoryRetryTracker::begin(const base::UUID& id) {
    ++running_;
    return {id, generation_};
}

void HistoryRetryTracker::end() {
    // Ids stay until the last retry ends. If A and B run and A's entry is deleted, B's end leaves
    // the id in place for A; A's own end empties the set, so isGone has to be asked before end.
    if (--running_ == 0) deleted_.clear();
}

void HistoryRetryTracker::entryDeleted(const base::UUID& id) {
    // With no retry running there is no ticket to check, so the id need not be kept.
    if (running_ > 0) deleted_.insert(id);
}

void HistoryRetryTracker::allCleared() { ++generation_; }

bool HistoryRetryTracker::isGone(const Ticket& ticket) const { return ticket.generation != generation_ || deleted_.contains(ticket.id); }

std::optional<std::string> cleanedTranscriptForRetry(const keelbase::VoiceOperationHistoryEntry& entry) {
    if (entry.cleanedTranscript) {
        if (std::string cleaned = base::trimmed(*entry.cleanedTranscript); !cleaned.empty()) return cleaned;
    }
    if (std::string original = base::trimmed(entry.originalTranscript); !original.empty()) return original;
    return std::nullopt;
}

keelbase::VoiceOperationHistoryEntry wholeRetrySucceeded(keelbase::VoiceOperationHistoryEntry base, std::string recognizedText,
                                                         std::string cleanedText,
                                                         const std::optional<keelbase::PromptPostProcessResult>& promptResult,
                                                         base::Date now) {
    base.originalTranscript = std::move(recognizedText);
    // The parameter `base` does not hide the namespace here, since a name before :: is not looked
    // up among variables. A prompt result of " Hi " gives the polished text "Hi" but the final
    // text " Hi "; without a result the polished text is cleared.
    base.polishedText = promptResult ? std::optional(base::trimmed(promptResult->text)) : std::nullopt;
    // Reads cleanedText, so it must stay ahead of the move in the next line.
    base.finalText = promptResult ? promptResult->text : cleanedText;
    base.cleanedTranscript = std::move(cleanedText);
    base.failureStatus.reset();
    base.asrDurationMilliseconds.reset();
    base.createdAt = now;
    return base;
}

keelbase::VoiceOperationHistoryEntry languageModelRetrySucceeded(keelbase::VoiceOperationHistoryEntry base, std::string polishedText,
                                                                 std::string finalText, base::Date now) {
    base.polishedText = std::move(polishedText);
    base.finalText = std::move(finalText);
    base.failureStatus.reset();
    base.createdAt = now;
    return base;
}

// Keeps the texts of the entry as they were; only the failure and the time change.
keelbase::VoiceOperationHistoryEntry retryFailed(keelbase::VoiceOperationHistoryEntry base,
                                                 keelbase::VoiceOperationHistoryFailureStatus failure, base::Date now) {
    base.failureStatus = std::move(failure);
    base.createdAt = now;
    return base;
}

}  // namespace mirelunefeature::bridge
