#include "settings/DashboardHistoryBrowser.h"

#include <mirelunefeature/dashboard/VoiceAutomationHandling.h>
#include <mirelunefeature/settings/HistoryRetries.h>
#include <mirelunefeature/settings/SecretMasking.h>

#include <mirelunestorage/VoiceOperationHistoryStore.h>
#include <sonatra/runtime/SonatraError.h>
#include <sonatra/runtime/TranscriptCleanupEngine.h>

#include <base/Text.h>
#include <platform/Scheduler.h>

#include <algorithm>

namespace mirelunefeature {

namespace {

using Entry = keelbase::VoiceOperationHistoryEntry;
using Failure = keelbase::VoiceOperationHistoryFailureStatus;
using keelbase::AIAutomationMethod;
using keelbase::VoiceOperationHistoryKind;

std::optional<Entry> loadedEntry(const std::vector<Entry>& entries, const base::UUID& id) {
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.id == id; });
    if (found == entries.end()) return std::nullopt;
    return *found;
}

bool failedWith(const Entry& entry, Failure::Case kind) { return entry.failureStatus && entry.failureStatus->kind == kind; }

using Seams = DashboardHistoryBrowser::Seams;

base::Date retryTime(const Seams& seams) { return seams.scheduler->now(); }

// The whole retry's outcome over `base`; none when nothing is to be written (the recording is
// unusable, or the browser went). `seams` are read only while the browser lives.
QCoro::Task<std::optional<Entry>> wholeRetryOutcome(const Seams* seams, base::LivenessWatch alive, Entry base) {
    std::optional<dashboard::Frames> frames = bridge::storedRetryRecording(*base.audioRecordingFilename);
    if (!frames) co_return std::nullopt;
    sonatra::TranscriptionResult transcription;
    std::exception_ptr failure;
    try {
        auto transcribing = seams->transcribe(std::move(*frames));
        transcription = co_await std::move(transcribing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive) co_return std::nullopt;
    if (failure) co_return bridge::retryFailed(std::move(base), Failure::asrFailure(bridge::maskedFailureMessage(failure)), retryTime(*seams));

    const keelbase::SonatraSettings settings = seams->settings();
    const std::string cleaned = seams->clean(transcription, settings);
    if (base::isBlank(cleaned)) {
        co_return bridge::retryFailed(std::move(base), Failure::asrFailure(bridge::maskedFailureMessage(sonatra::SonatraError::emptyAudio())),
                                      retryTime(*seams));
    }
    std::optional<keelbase::PromptPostProcessResult> result;
    if (base.kind == VoiceOperationHistoryKind::polishedRecognition) {
        try {
            auto processing = seams->postProcess(cleaned, settings);
            result = co_await std::move(processing);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!alive) co_return std::nullopt;
    }
    Entry succeeded = bridge::wholeRetrySucceeded(std::move(base), transcription.text, cleaned, result, retryTime(*seams));
    // A failed prompt keeps the new transcript and leaves the entry to the language-model retry.
    if (failure) co_return bridge::retryFailed(std::move(succeeded), Failure::llmFailure(bridge::maskedFailureMessage(failure)), retryTime(*seams));
    co_return succeeded;
}

struct RewrittenText {
    std::string polishedText;
    std::string finalText;
};

// The automation request of `text` through its method's language-model step again.
QCoro::Task<RewrittenText> automationRetryText(VoiceAutomationHandling* automation, std::string text, keelbase::SonatraSettings settings,
                                               AIAutomationMethod method) {
    if (method == AIAutomationMethod::scriptAutomation) {
        auto proposing = automation->postProcessAutomationInstruction(std::move(text), std::move(settings), method);
        std::string script = co_await std::move(proposing);
        co_return RewrittenText{script, script};
    }
    const std::string request = base::trimmed(text);
    const std::string openccMode = settings.openccMode;
    auto optimizing = automation->optimizeAutomationVoiceInstruction(request, std::move(settings), method);
    const std::optional<keelbase::PromptPostProcessResult> optimized = co_await std::move(optimizing);
    std::string instruction = request;
    if (optimized) {
        if (std::string rewritten = base::trimmed(optimized->text); !rewritten.empty()) instruction = std::move(rewritten);
    }
    if (openccMode != "none") instruction = sonatra::TranscriptCleanupEngine::convertChinese(instruction, openccMode);
    co_return RewrittenText{instruction, instruction};
}

// The language-model retry's outcome over `base`; none when nothing is to be written (a raw
// entry, no prompt applying, no automation side, or the browser went).
QCoro::Task<std::optional<Entry>> languageModelRetryOutcome(const Seams* seams, base::LivenessWatch alive, Entry base, std::string text) {
    const keelbase::SonatraSettings settings = seams->settings();
    VoiceAutomationHandling* const automation = seams->automation ? seams->automation() : nullptr;
    std::optional<RewrittenText> rewritten;
    std::exception_ptr failure;
    try {
        if (base.kind == VoiceOperationHistoryKind::polishedRecognition) {
            auto processing = seams->postProcess(std::move(text), settings);
            const std::optional<keelbase::PromptPostProcessResult> result = co_await std::move(processing);
            if (result) rewritten = RewrittenText{base::trimmed(result->text), result->text};
        } else if (base.kind == VoiceOperationHistoryKind::aiAutomation && automation) {
            auto rewriting = automationRetryText(automation, std::move(text), settings,
                                                 base.automationMethod.value_or(AIAutomationMethod::auto_));
            rewritten = co_await std::move(rewriting);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive) co_return std::nullopt;
    if (failure) co_return bridge::retryFailed(std::move(base), Failure::llmFailure(bridge::maskedFailureMessage(failure)), retryTime(*seams));
    if (!rewritten) co_return std::nullopt;
    co_return bridge::languageModelRetrySucceeded(std::move(base), std::move(rewritten->polishedText), std::move(rewritten->finalText),
                                                  retryTime(*seams));
}

}  // namespace

QCoro::Task<void> DashboardHistoryBrowser::retryVoiceOperationHistoryEntry(base::UUID id) {
    std::optional<Entry> base = loadedEntry(voiceOperationHistoryEntries(), id);
    if (!base || !failedWith(*base, Failure::Case::asrFailure) || !base->audioRecordingFilename) co_return;
    const base::LivenessWatch alive = liveness_.watch();
    const bridge::HistoryRetryTracker::Ticket ticket = beginRetry(id);
    auto retrying = wholeRetryOutcome(&seams_, alive, std::move(*base));
    const std::optional<Entry> outcome = co_await std::move(retrying);
    if (!alive) co_return;
    if (outcome) recordRetryOutcome(ticket, *outcome);
    // No outcome: the recording went or was spoiled after the page was built; the row now says why.
    else updateProblems();
    endRetry(id);
}

QCoro::Task<void> DashboardHistoryBrowser::retryVoiceOperationHistoryLLM(base::UUID id) {
    std::optional<Entry> base = loadedEntry(voiceOperationHistoryEntries(), id);
    if (!base || !failedWith(*base, Failure::Case::llmFailure)) co_return;
    std::optional<std::string> text = bridge::cleanedTranscriptForRetry(*base);
    if (!text) co_return;
    const base::LivenessWatch alive = liveness_.watch();
    const bridge::HistoryRetryTracker::Ticket ticket = beginRetry(id);
    auto retrying = languageModelRetryOutcome(&seams_, alive, std::move(*base), std::move(*text));
    const std::optional<Entry> outcome = co_await std::move(retrying);
    if (!alive) co_return;
    if (outcome) recordRetryOutcome(ticket, *outcome);
    endRetry(id);
}

bridge::HistoryRetryTracker::Ticket DashboardHistoryBrowser::beginRetry(const base::UUID& id) {
    modify_retryingVoiceOperationHistoryEntryIDs([&](std::set<base::UUID>& ids) { ids.insert(id); });
    return retries_.begin(id);
}

void DashboardHistoryBrowser::recordRetryOutcome(const bridge::HistoryRetryTracker::Ticket& ticket, const Entry& entry) {
    // Not through the dashboard's recordVoiceOperationHistoryEntry: with the history off that
    // removes the recording, which belongs to the stored entry that stays as it was.
    if (!seams_.isHistoryEnabled() || retries_.isGone(ticket)) return;
    if (seams_.store) seams_.store->append(entry);
    refreshVoiceOperationHistoryEntries();
}

void DashboardHistoryBrowser::endRetry(const base::UUID& id) {
    retries_.end();
    modify_retryingVoiceOperationHistoryEntryIDs([&](std::set<base::UUID>& ids) { ids.erase(id); });
}

}  // namespace mirelunefeature
