#pragma once

#include <keelbase/history/VoiceOperationHistoryEntry.h>
#include <keelbase/presentation/PromptPostProcessResult.h>
#include <sonatra/audio/PCMFrame.h>

#include <base/Date.h>
#include <base/UUID.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mirelunefeature::bridge {

// What the history browser deleted while retries ran, so that a retry ending after its entry
// went writes nothing back (the store's upsert would bring the entry back without its
// recording). Ids deleted one by one are kept until the last retry ends; clearing everything
// moves the generation on. Main thread.
class HistoryRetryTracker {
public:
    struct Ticket {
        base::UUID id;
        std::uint64_t generation = 0;
    };

    Ticket begin(const base::UUID& id);
    void end();
    void entryDeleted(const base::UUID& id);
    void allCleared();
    // True once the ticket's entry was deleted, alone or with all others, since it began.
    bool isGone(const Ticket& ticket) const;

private:
    int running_ = 0;
    std::uint64_t generation_ = 0;
    std::set<base::UUID> deleted_;
};

// The recording a whole retry runs on, as frames; none when it cannot be read or is no WAV file
// the decoder takes.
std::optional<std::vector<sonatra::PCMFrame>> storedRetryRecording(const std::string& filename);
// Why the whole retry of an entry that failed at recognition cannot run (its recording was not
// kept, is gone, or cannot be read); none where it can, and for every other entry.
std::optional<std::string> wholeRetryUnavailableReason(const keelbase::VoiceOperationHistoryEntry& entry);

// The stored text a language-model retry runs on: the cleaned transcript, else the recognised
// one, each trimmed; none when both are empty.
std::optional<std::string> cleanedTranscriptForRetry(const keelbase::VoiceOperationHistoryEntry& entry);

// The rows a retry writes over `base`; every field not named keeps its stored value. A whole
// retry clears the recognition time (it measured none) and keeps the entry's model and provider.
keelbase::VoiceOperationHistoryEntry wholeRetrySucceeded(keelbase::VoiceOperationHistoryEntry base, std::string recognizedText,
                                                         std::string cleanedText,
                                                         const std::optional<keelbase::PromptPostProcessResult>& promptResult,
                                                         base::Date now);
keelbase::VoiceOperationHistoryEntry languageModelRetrySucceeded(keelbase::VoiceOperationHistoryEntry base, std::string polishedText,
                                                                 std::string finalText, base::Date now);
keelbase::VoiceOperationHistoryEntry retryFailed(keelbase::VoiceOperationHistoryEntry base,
                                                 keelbase::VoiceOperationHistoryFailureStatus failure, base::Date now);

}  // namespace mirelunefeature::bridge
