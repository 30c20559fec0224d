/*
 * Imitates the settings model in memory, so pages can be tested without keychain, network or
 * audio. Calls from the pages are logged, and most asynchronous ones pass through play(), which
 * waits, fails or succeeds as the test's script says; the method then changes its state and
 * notifies. Settings, live state and credentials sit in members, the overlay values in the given
 * defaults, and the history either in a planted list or in an attached store. Changes to the
 * history go through historyChanged(), which signals both notifiers, while other changes signal
 * the general one alone.
 */
#include <sonatrasettings/testing/FakeSonatraSettingsModel.h>

#include <sonatrasettings/speechmodels/TranscriptionModelsCatalogue.h>

#include <keelbase/settings/SonatraDefaults.h>
#include <mirelunestorage/StorageKeys.h>
#include <mirelunestorage/VoiceOperationHistoryStore.h>

#include <platform/Scheduler.h>

#include <base/Calendar.h>
#include <base/Error.h>
#include <base/Text.h>

#include <algorithm>
#include <exception>
#include <span>
#include <tuple>

namespace sonatrasettings::testing {
namespace {

using keelbase::AIProviderValidationState;
using keelbase::LocalTranscriptionModelState;
using mirelunestorage::StorageKeys;

// Shared by the first page and each further one; the contract tests expect a first page of 100.
constexpr std::size_t historyPageSize = 100;

// Without braced lists: GCC 12 cannot keep an initializer list in a coroutine frame.
template <class... Arguments>
Call callOf(const char* name, const Arguments&... arguments) {
    // Arguments are appended in the order given. That order matters for installs, since
    // HeldCalls::cancel() compares the first argument with the model's id.
    Call call;
    call.name = name;
    (call.arguments.push_back(std::string(arguments)), ...);
    return call;
}
using TranscriptionModelsCatalogue::apiKeySuffix;

std::string primaryCredentialSuffixOf(const std::string& providerID) {
    // A provider that is not in the catalogue falls back to the plain API key.
    const auto* row = TranscriptionModelsCatalogue::provider(keelbase::SonatraDefaults::transcriptionProviders(), providerID);
    return row ? TranscriptionModelsCatalogue::primaryCredentialSuffix(*row) : apiKeySuffix;
}

std::string replacedAll(std::string text, const std::string& part, const std::string& replacement) {
    // The search goes on behind the inserted text, so a replacement that contains the part is not
    // replaced again. For "k=ab" with "ab" replaced by "[REDACTED]", the match at 2 is replaced
    // and the next search starts at 12, the end. The part must not be empty: it would match at
    // each position and the loop would not end.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + replacement.size()))
        text.replace(at, part.size(), replacement);
    return text;
}

}  // namespace

FakeSonatraSettingsModel::FakeSonatraSettingsModel(platform::UserDefaults& defaults, keelbase::SonatraSettings settings)
    : defaults_(defaults), settings_(std::move(settings)) {}

// Lets a test change live state directly and works out which notifier to signal. The fields that
// the history pages show are copied before the change and compared afterwards. A new LiveState
// field that belongs to the history has to join this tuple, or changing it will not reach those
// pages.
void FakeSonatraSettingsModel::update(const std::function<void(LiveState&)>& change) {
    const auto history = [](const LiveState& state) {
        return std::make_tuple(state.historyAudioSizeFormatted, state.historyRetryUnavailableReasons, state.historySaveFailure, state.historyOpenFailure);
    };
    const auto before = history(live_);
    change(live_);
    if (before != history(live_)) {
        historyChanged();
    } else {
        notifier_.notify();
    }
}

// A history change is also a change of the model, so listeners of either notifier hear of it, the
// general one first.
void FakeSonatraSettingsModel::historyChanged() {
    notifier_.notify();
    historyNotifier_.notify();
}

void FakeSonatraSettingsModel::log(Call call) { calls_.push_back(std::move(call)); }

std::vector<Call> FakeSonatraSettingsModel::callsNamed(const std::string& name) const {
    // Keeps the order in which the calls were made.
    std::vector<Call> named;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(named), [&](const Call& call) { return call.name == name; });
    return named;
}

// Plays one scripted call: log it, wait if the script holds, then throw or return. A script can
// combine the two, so a held call that is released may still fail. Callers change their state
// after this returns, which means a scripted failure leaves the stored data as it was. The
// script's value is not handled here; methods that return one keep their own copy of the script.
template <class T>
QCoro::Task<void> FakeSonatraSettingsModel::play(Call call, const AsyncScript<T>& script) {
    // Copied before the first suspension: the test may script the next call meanwhile.
    const ScriptOutcome outcome = script.outcome;
    const std::string errorText = script.errorText;
    const std::vector<std::string> causes = script.causes;
    // Logged before any wait, so a test can see a call that is still held. The log gets a copy
    // because the call itself is moved into the queue next.
    log(call);
    // The awaited result is true when the call was cancelled and false when it was released; a
    // released call goes on to the scripted outcome.
    if (script.holds && co_await held_.hold(std::move(call))) throw base::CancellationError();
    if (outcome == ScriptOutcome::cancel) throw base::CancellationError();
    if (outcome == ScriptOutcome::fail) throwWithCauses(errorText, causes);
}

// Builds a chain of nested errors by recursion, the innermost thrown first. For text "A" with
// causes "B" and "C", the deepest call throws C, the middle one catches it and throws B around it,
// and the outer one throws A around both. Each level is masked separately, so no cause shows a
// stored secret.
void FakeSonatraSettingsModel::throwWithCauses(const std::string& text, std::span<const std::string> causes) const {
    if (causes.empty()) throw base::Error(masked(text));
    try {
        throwWithCauses(causes.front(), causes.subspan(1));
    } catch (...) {
        // The nested exception type derives from base::Error, so the handlers for base::Error in
        // the callers still catch it.
        std::throw_with_nested(base::Error(masked(text)));
    }
}

// Replaces each stored credential found in the text. The trimmed form is searched for, since that
// is what the reading methods hand out.
std::string FakeSonatraSettingsModel::masked(std::string text) const {
    for (const auto& [reference, value] : credentials_) {
        const std::string secret = base::trimmed(value);
        // A blank credential trims to nothing and has to be skipped, because replacedAll() would
        // not finish with an empty part.
        if (!secret.empty()) text = replacedAll(std::move(text), secret, "[REDACTED]");
    }
    return text;
}

void FakeSonatraSettingsModel::setSonatraSettings(const keelbase::SonatraSettings& settings) {
    settings_ = settings;
    // Each assignment is recorded, even one equal to the current settings, so a test can count and
    // inspect what the pages wrote.
    settingsAssignments_.push_back(settings);
    notifier_.notify();
}

// History

void FakeSonatraSettingsModel::plantHistoryEntries(std::vector<keelbase::VoiceOperationHistoryEntry> entries) {
    // Paging cuts slices from this list, so it has to be newest first. The stable sort keeps
    // entries with equal times in the order they were planted. Retention is not applied here.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.createdAt > b.createdAt; });
    history_ = std::move(entries);
    loadFirstPage();
    historyChanged();
}

void FakeSonatraSettingsModel::useHistoryStore(mirelunestorage::VoiceOperationHistoryStore& store) {
    // From here on the store is the source of pages and counts, and the planted list is no longer
    // shown. The pointer does not own the store, which has to outlive its use by the model.
    store_ = &store;
    loadFirstPage();
    historyChanged();
}

std::int64_t FakeSonatraSettingsModel::voiceOperationHistoryEntriesTotalCount() const {
    // With a store, this is the count taken at the last loadFirstPage(), so entries added to the
    // store directly show up after a refresh.
    return store_ ? storeTotalCount_ : static_cast<std::int64_t>(history_.size());
}

// Goes back to the first page, whatever was loaded before. The mutating history methods call it
// last, after their change, so that the page and the count reflect it.
void FakeSonatraSettingsModel::loadFirstPage() {
    pageOffset_ = 0;
    if (store_) {
        loaded_ = store_->loadEntries(historyPageSize, 0);
        storeTotalCount_ = store_->totalCount();
    } else {
        // Clamped to what exists: 150 entries give 100, 3 give 3 and an empty history gives none.
        loaded_.assign(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(std::min(historyPageSize, history_.size())));
    }
    // Playback survives a reload only if its entry is on the reloaded page; an entry that was
    // deleted or pruned, or that lies beyond the first page, stops playing.
    const bool playingLoaded = playing_ && std::any_of(loaded_.begin(), loaded_.end(), [&](const auto& entry) { return entry.id == *playing_; });
    if (!playingLoaded) playing_.reset();
}

void FakeSonatraSettingsModel::setVoiceOperationHistoryRetention(keelbase::VoiceOperationHistoryRetention retention) {
    // A repeated value returns before the log, the pruning and the reload, so a list that was
    // extended by further pages stays as it is.
    if (retention == retention_) return;
    log(callOf("setVoiceOperationHistoryRetention", keelbase::id(retention)));
    retention_ = retention;
    if (store_) store_->setRetentionPolicy(retention);
    // Without a cutoff date nothing is removed. The comparison is strict, so an entry created
    // exactly at the cutoff stays.
    if (const auto cutoff = keelbase::cutoffDate(retention, platform::Scheduler::shared().now(), base::Calendar::current()))
        std::erase_if(history_, [&](const auto& entry) { return entry.createdAt < *cutoff; });
    loadFirstPage();
    historyChanged();
}

void FakeSonatraSettingsModel::refreshVoiceOperationHistoryEntries() {
    log(callOf("refreshVoiceOperationHistoryEntries"));
    loadFirstPage();
    historyChanged();
}

// Appends the next page. With 150 planted entries and 100 loaded, the offset becomes 100, the
// slice runs from 100 to min(200, 150) = 150, and 50 entries are added. The following call finds
// everything loaded and returns without notifying.
void FakeSonatraSettingsModel::loadMoreVoiceOperationHistoryEntries() {
    log(callOf("loadMoreVoiceOperationHistoryEntries"));
    if (store_) {
        // Compared with the count from the last reload, not with a fresh one from the store.
        if (static_cast<std::int64_t>(loaded_.size()) >= storeTotalCount_) return;
        pageOffset_ += historyPageSize;
        const auto page = store_->loadEntries(historyPageSize, static_cast<std::int64_t>(pageOffset_));
        loaded_.insert(loaded_.end(), page.begin(), page.end());
        historyChanged();
        return;
    }
    if (loaded_.size() >= history_.size()) return;
    pageOffset_ += historyPageSize;
    // Both ends are clamped, so the iterators stay inside the list on a short last page.
    const auto first = std::min(pageOffset_, history_.size());
    const auto last = std::min(pageOffset_ + historyPageSize, history_.size());
    loaded_.insert(loaded_.end(), history_.begin() + static_cast<std::ptrdiff_t>(first), history_.begin() + static_cast<std::ptrdiff_t>(last));
    historyChanged();
}

void FakeSonatraSettingsModel::clearAllVoiceOperationHistory() {
    log(callOf("clearAllVoiceOperationHistory"));
    playing_.reset();
    history_.clear();
    if (store_) store_->deleteAll();
    // Runs after the store was emptied, since it also fetches the new total.
    loadFirstPage();
    historyChanged();
}

QCoro::Task<void> FakeSonatraSettingsModel::retryVoiceOperationHistoryEntry(base::UUID id) {
    // Marked and signalled before the call is played, so a page can show the retry while a held
    // script waits. The mark goes again after success and after a swallowed error alike.
    retrying_.insert(id);
    historyChanged();
    try {
        co_await play(callOf("retryVoiceOperationHistoryEntry", id.uuidString()), scripts.retryVoiceOperationHistoryEntry);
    } catch (const base::Error&) {
        // A retry never throws; its failure belongs to the entry.
    }
    retrying_.erase(id);
    historyChanged();
}

// Works like the retry of the whole entry, with a script and a log name of its own, and swallows
// the failure in the same way.
QCoro::Task<void> FakeSonatraSettingsModel::retryVoiceOperationHistoryLLM(base::UUID id) {
    retrying_.insert(id);
    historyChanged();
    try {
        co_await play(callOf("retryVoiceOperationHistoryLLM", id.uuidString()), scripts.retryVoiceOperationHistoryLLM);
    } catch (const base::Error&) {
    }
    retrying_.erase(id);
    historyChanged();
}

void FakeSonatraSettingsModel::deleteVoiceOperationHistoryEntry(const base::UUID& id) {
    log(callOf("deleteVoiceOperationHistoryEntry", id.uuidString()));
    // Goes through the public stop method, so deleting the playing entry also logs a stop, after
    // the deletion, and sends an additional history signal.
    if (playing_ == id) stopVoiceOperationHistoryAudio();
    std::erase_if(history_, [&](const auto& entry) { return entry.id == id; });
    if (store_) store_->deleteEntry(id);
    // The list shrinks to the first page again: after 150 were loaded, deleting one leaves 100
    // shown and a total of 149.
    loadFirstPage();
    historyChanged();
}

void FakeSonatraSettingsModel::toggleVoiceOperationHistoryAudio(const base::UUID& id) {
    log(callOf("toggleVoiceOperationHistoryAudio", id.uuidString()));
    // The same id a second time stops playback. A different id ends the current playback first,
    // even when the new entry turns out not to be playable.
    if (playing_ == id) {
        playing_.reset();
    } else {
        playing_.reset();
        // With a store, only entries already loaded can be found; without one, the whole planted
        // history is searched, including pages not yet loaded.
        const auto& entries = store_ ? loaded_ : history_;
        const auto entry = std::find_if(entries.begin(), entries.end(), [&](const auto& stored) { return stored.id == id; });
        // An unknown id or an entry without a recording leaves nothing playing.
        if (entry != entries.end() && entry->audioRecordingFilename) playing_ = id;
    }
    historyChanged();
}

void FakeSonatraSettingsModel::stopVoiceOperationHistoryAudio() {
    log(callOf("stopVoiceOperationHistoryAudio"));
    playing_.reset();
    historyChanged();
}

// Local models

void FakeSonatraSettingsModel::refreshLocalTranscriptionModelStates() { log(callOf("refreshLocalTranscriptionModelStates")); }

QCoro::Task<std::optional<keelbase::LocalModelMemoryAssessment>> FakeSonatraSettingsModel::localTranscriptionModelMemoryAssessment(
    std::string modelID) {
    // Copied because the value is needed after the wait, when the test may already have scripted
    // the next call.
    auto script = scripts.localTranscriptionModelMemoryAssessment;
    co_await play(callOf("localTranscriptionModelMemoryAssessment", modelID), script);
    co_return script.value;
}

QCoro::Task<void> FakeSonatraSettingsModel::unloadLocalModels() {
    // The loaded models are cleared after this returns, so a failed or cancelled unload leaves
    // them listed.
    co_await play(callOf("unloadLocalModels"), scripts.unloadLocalModels);
    live_.loadedLocalModelIDs.clear();
    live_.loadedLocalModelsMemoryMB = 0;
    notifier_.notify();
}

QCoro::Task<void> FakeSonatraSettingsModel::loadLocalTranscriptionModelIntoMemory(std::string modelID) {
    // Set before the scripted call, so a held load shows as initializing. Success and a thrown
    // base::Error both reset it.
    live_.isLocalModelInitializing = true;
    notifier_.notify();
    try {
        co_await play(callOf("loadLocalTranscriptionModelIntoMemory", modelID), scripts.loadLocalTranscriptionModelIntoMemory);
    } catch (const base::Error&) {
        live_.isLocalModelInitializing = false;
        notifier_.notify();
        throw;
    }
    live_.isLocalModelInitializing = false;
    // Loading a model that is already loaded must not list it twice.
    if (std::find(live_.loadedLocalModelIDs.begin(), live_.loadedLocalModelIDs.end(), modelID) == live_.loadedLocalModelIDs.end())
        live_.loadedLocalModelIDs.push_back(modelID);
    notifier_.notify();
}

QCoro::Task<void> FakeSonatraSettingsModel::installLocalTranscriptionModel(std::string modelID) {
    // Each state below starts from missing(modelID), so an error or progress from an earlier
    // attempt does not carry over. This one is shown for as long as the script holds the install.
    auto downloading = LocalTranscriptionModelState::missing(modelID);
    downloading.isDownloading = true;
    downloading.downloadProgress = 0.0;
    live_.localModelStates[modelID] = downloading;
    notifier_.notify();
    try {
        co_await play(callOf("installLocalTranscriptionModel", modelID), scripts.installLocalTranscriptionModel);
    } catch (const base::CancellationError&) {
        // The cancellation handler stands before the one for base::Error, so a cancelled install
        // goes back to missing without an error text and is still rethrown to the caller.
        live_.localModelStates[modelID] = LocalTranscriptionModelState::missing(modelID);
        notifier_.notify();
        throw;
    } catch (const base::Error& error) {
        auto failed = LocalTranscriptionModelState::missing(modelID);
        // The message was already masked when play() threw it.
        failed.lastError = error.message();
        live_.localModelStates[modelID] = failed;
        notifier_.notify();
        throw;
    }
    auto downloaded = LocalTranscriptionModelState::missing(modelID);
    downloaded.isDownloaded = true;
    live_.localModelStates[modelID] = downloaded;
    notifier_.notify();
}

void FakeSonatraSettingsModel::cancelLocalTranscriptionModelInstall(const std::string& modelID) {
    log(callOf("cancelLocalTranscriptionModelInstall", modelID));
    // Resumes the oldest held install of this model with a cancellation; installs of other models
    // keep waiting. If none is held, the call is logged and nothing else happens.
    held_.cancel("installLocalTranscriptionModel", modelID);
}

QCoro::Task<void> FakeSonatraSettingsModel::deleteLocalTranscriptionModel(std::string modelID) {
    co_await play(callOf("deleteLocalTranscriptionModel", modelID), scripts.deleteLocalTranscriptionModel);
    live_.localModelStates[modelID] = LocalTranscriptionModelState::missing(modelID);
    // A deleted model cannot stay in memory, so it leaves the list of loaded models too.
    std::erase(live_.loadedLocalModelIDs, modelID);
    notifier_.notify();
}

// Speech-provider credentials

std::string FakeSonatraSettingsModel::credentialReference(const std::string& id, const std::string& suffix) {
    // For the id "x", the key is at "provider.x.api-key" and a field "secret" at
    // "provider.x.secret". The older place of a field comes from passing "x.secret" with the API
    // key suffix, which gives "provider.x.secret.api-key".
    return "provider." + id + "." + suffix;
}

void FakeSonatraSettingsModel::plantCredential(const std::string& reference, const std::string& value) {
    // Kept exactly as given, blanks included, and without a notification, so a test can set up
    // values that the saving methods would have trimmed or dropped.
    credentials_[reference] = value;
}

std::optional<std::string> FakeSonatraSettingsModel::credential(const std::string& reference) const {
    // Returns the raw value whatever the credentials state is, so a test can look at the storage
    // even while the pages are told it is still being read.
    const auto found = credentials_.find(reference);
    if (found == credentials_.end()) return std::nullopt;
    return found->second;
}

void FakeSonatraSettingsModel::resetTranscriptionValidation(const std::string& providerID) {
    // Follows the provider's primary credential: stored means it still has to be validated, absent
    // means not configured. Any earlier result is dropped, because it belonged to the previous
    // credentials.
    settings_.transcriptionProviderValidationStates[providerID] =
        hasStoredTranscriptionProviderCredential(providerID, primaryCredentialSuffixOf(providerID)) ? AIProviderValidationState::notValidated()
                                                                                                    : AIProviderValidationState::notConfigured();
}

// Common end of saving and deleting: a blank value removes the entry, anything else is stored
// trimmed.
void FakeSonatraSettingsModel::writeTranscriptionCredential(const std::string& value, const std::string& providerID,
                                                            const std::string& suffix) {
    const std::string trimmedValue = base::trimmed(value);
    const std::string reference = credentialReference(providerID, suffix);
    if (trimmedValue.empty())
        credentials_.erase(reference);
    else
        credentials_[reference] = trimmedValue;
    // The older place is cleared on saving and on deleting. If it stayed, a deleted field would
    // reappear through the fallback in storedTranscriptionProviderCredential().
    if (suffix != apiKeySuffix) credentials_.erase(credentialReference(providerID + "." + suffix, apiKeySuffix));
    // Has to follow the edits above, since it looks up whether the credential now exists.
    resetTranscriptionValidation(providerID);
    notifier_.notify();
}

QCoro::Task<void> FakeSonatraSettingsModel::saveTranscriptionProviderAPIKey(std::string key, std::string providerID) {
    co_await play(callOf("saveTranscriptionProviderAPIKey", key, providerID), scripts.saveTranscriptionProviderAPIKey);
    writeTranscriptionCredential(key, providerID, apiKeySuffix);
    // Overrides the state just set by writeTranscriptionCredential(), which goes by the primary
    // credential. Here the API key alone decides, also for a provider whose primary credential is
    // another field.
    settings_.transcriptionProviderValidationStates[providerID] =
        base::trimmed(key).empty() ? AIProviderValidationState::notConfigured() : AIProviderValidationState::notValidated();
    notifier_.notify();
}

QCoro::Task<void> FakeSonatraSettingsModel::deleteTranscriptionProviderAPIKey(std::string providerID) {
    co_await play(callOf("deleteTranscriptionProviderAPIKey", providerID), scripts.deleteTranscriptionProviderAPIKey);
    // A blank value makes the shared writer erase the entry.
    writeTranscriptionCredential("", providerID, apiKeySuffix);
    settings_.transcriptionProviderValidationStates[providerID] = AIProviderValidationState::notConfigured();
    notifier_.notify();
}

QCoro::Task<void> FakeSonatraSettingsModel::saveTranscriptionProviderCredential(std::string value, std::string providerID,
                                                                                std::string suffix) {
    co_await play(callOf("saveTranscriptionProviderCredential", value, providerID, suffix), scripts.saveTranscriptionProviderCredential);
    // The validation state is left to the writer, so saving a secondary field while the primary
    // one is missing gives notConfigured.
    writeTranscriptionCredential(value, providerID, suffix);
}

QCoro::Task<void> FakeSonatraSettingsModel::deleteTranscriptionProviderCredential(std::string providerID, std::string suffix) {
    co_await play(callOf("deleteTranscriptionProviderCredential", providerID, suffix), scripts.deleteTranscriptionProviderCredential);
    writeTranscriptionCredential("", providerID, suffix);
}

bool FakeSonatraSettingsModel::hasStoredTranscriptionProviderCredential(const std::string& providerID, const std::string& suffix) const {
    return storedTranscriptionProviderCredential(providerID, suffix).has_value();
}

// One state stands for all credentials, so a test switches the whole set between reading,
// unreadable and known at once.
StoredCredentialState FakeSonatraSettingsModel::transcriptionProviderCredentialState(const std::string&, const std::string&) const {
    return credentialsState_;
}

std::optional<std::string> FakeSonatraSettingsModel::storedTranscriptionProviderCredential(const std::string& providerID,
                                                                                           const std::string& suffix) const {
    // A value that is stored but not yet known is reported as absent; callers tell the two apart
    // by the credential state.
    if (!credentialsState_.isKnown()) return std::nullopt;
    std::vector<std::string> references = {credentialReference(providerID, suffix)};
    if (suffix != apiKeySuffix) references.push_back(credentialReference(providerID + "." + suffix, apiKeySuffix));
    for (const auto& reference : references) {
        // A blank value does not end the search. With "   " at the current place and " old-2 " at
        // the older one, the loop moves on and returns "old-2".
        if (auto value = credential(reference); value && !base::isBlank(*value)) return base::trimmed(*value);
    }
    return std::nullopt;
}

QCoro::Task<void> FakeSonatraSettingsModel::validateTranscriptionProvider(std::string providerID) {
    // Set before the call is played, so a held script keeps the provider visibly validating. The
    // outcome replaces it with ready or failed, each stamped with the scheduler's time.
    settings_.transcriptionProviderValidationStates[providerID] = AIProviderValidationState::validating();
    notifier_.notify();
    try {
        co_await play(callOf("validateTranscriptionProvider", providerID), scripts.validateTranscriptionProvider);
    } catch (const base::Error& error) {
        settings_.transcriptionProviderValidationStates[providerID] =
            AIProviderValidationState::failed(error.message(), platform::Scheduler::shared().now());
        notifier_.notify();
        throw;
    }
    settings_.transcriptionProviderValidationStates[providerID] = AIProviderValidationState::ready(platform::Scheduler::shared().now());
    notifier_.notify();
}

// Language-model providers

void FakeSonatraSettingsModel::setAIValidation(const std::string& configurationID, const AIProviderValidationState& state) {
    // An id that matches no configuration changes nothing, but the notification is still sent.
    for (auto& configuration : settings_.aiProviderConfigurations) {
        if (configuration.id == configurationID) configuration.lastValidation = state;
    }
    notifier_.notify();
}

bool FakeSonatraSettingsModel::hasStoredAIProviderAPIKey(const std::string& configurationID) const {
    const auto key = storedAIProviderAPIKey(configurationID);
    // The stored key is returned as it stands, so a planted blank one has to be ruled out here.
    return key && !base::isBlank(*key);
}

std::optional<std::string> FakeSonatraSettingsModel::storedAIProviderAPIKey(const std::string& configurationID) const {
    if (!credentialsState_.isKnown()) return std::nullopt;
    return credential(credentialReference(configurationID, apiKeySuffix));
}

StoredCredentialState FakeSonatraSettingsModel::aiProviderAPIKeyState(const std::string&) const { return credentialsState_; }

void FakeSonatraSettingsModel::readStoredCredentialsAgain() {
    log({"readStoredCredentialsAgain", {}});
    // A new read starts only from the unreadable state; in any other state the call is just
    // logged. The model then stays at reading until the test sets the next state.
    if (credentialsState_.kind == StoredCredentialState::Kind::unreadable) setCredentialsState(StoredCredentialState::reading());
}

void FakeSonatraSettingsModel::setCredentialsState(StoredCredentialState state) {
    credentialsState_ = std::move(state);
    notifier_.notify();
}

QCoro::Task<void> FakeSonatraSettingsModel::saveAIProviderAPIKey(std::string key, std::string configurationID) {
    co_await play(callOf("saveAIProviderAPIKey", key, configurationID), scripts.saveAIProviderAPIKey);
    // Runs after the scripted call, so a failed save keeps the previous key and the previous
    // validation.
    const std::string trimmedKey = base::trimmed(key);
    const std::string reference = credentialReference(configurationID, apiKeySuffix);
    if (trimmedKey.empty())
        credentials_.erase(reference);
    else
        credentials_[reference] = trimmedKey;
    setAIValidation(configurationID, trimmedKey.empty() ? AIProviderValidationState::notConfigured() : AIProviderValidationState::notValidated());
}

QCoro::Task<void> FakeSonatraSettingsModel::deleteAIProviderAPIKey(std::string configurationID) {
    co_await play(callOf("deleteAIProviderAPIKey", configurationID), scripts.deleteAIProviderAPIKey);
    credentials_.erase(credentialReference(configurationID, apiKeySuffix));
    setAIValidation(configurationID, AIProviderValidationState::notConfigured());
}

QCoro::Task<std::string> FakeSonatraSettingsModel::saveAIProviderCustomHeaderSecret(std::string value, std::string configurationID,
                                                                                    std::string headerID) {
    co_await play(callOf("saveAIProviderCustomHeaderSecret", value, configurationID, headerID), scripts.saveAIProviderCustomHeaderSecret);
    // The header's secret gets a place of its own beside the key,
    // "provider.<configuration>.custom-header.<header>".
    const std::string reference = credentialReference(configurationID, "custom-header." + headerID);
    const std::string trimmedValue = base::trimmed(value);
    if (trimmedValue.empty())
        credentials_.erase(reference);
    else
        credentials_[reference] = trimmedValue;
    // Changed headers make an earlier validation void, whether the secret was stored or removed.
    setAIValidation(configurationID, AIProviderValidationState::notValidated());
    // Returned even when a blank value erased the entry, so the reference may point at nothing.
    co_return reference;
}

QCoro::Task<void> FakeSonatraSettingsModel::deleteAIProviderCustomHeaderSecret(std::string configurationID, std::string headerID) {
    co_await play(callOf("deleteAIProviderCustomHeaderSecret", configurationID, headerID), scripts.deleteAIProviderCustomHeaderSecret);
    credentials_.erase(credentialReference(configurationID, "custom-header." + headerID));
    setAIValidation(configurationID, AIProviderValidationState::notValidated());
}

QCoro::Task<void> FakeSonatraSettingsModel::refreshAIProviderModelsOfProvider(std::string providerID) {
    // Logged under its own name before the lookup; when a configuration is found, the call it
    // forwards to is logged as well, so a test sees two entries.
    log(callOf("refreshAIProviderModelsOfProvider", providerID));
    const auto configuration = keelbase::configuration(settings_.aiProviderConfigurations, providerID);
    if (!configuration) throw base::Error("No AI provider is configured for " + providerID + ".");
    co_await refreshAIProviderModels(configuration->id);
}

QCoro::Task<void> FakeSonatraSettingsModel::refreshAIProviderModels(std::string configurationID) {
    // Copied up front, because the list of models is used after the wait.
    auto script = scripts.refreshAIProviderModels;
    const auto exists = [&] {
        return std::any_of(settings_.aiProviderConfigurations.begin(), settings_.aiProviderConfigurations.end(),
                           [&](const auto& configuration) { return configuration.id == configurationID; });
    };
    // An unknown id is refused before the script is played, so a hold or a scripted failure has no
    // effect on it. play() is not reached, hence the separate log entry.
    if (!exists()) {
        log(callOf("refreshAIProviderModels", configurationID));
        throw base::Error("Unsupported AI provider: " + configurationID);
    }
    try {
        co_await play(callOf("refreshAIProviderModels", configurationID), script);
    } catch (const base::CancellationError&) {
        // A cancellation says nothing about the provider, so its last validation stays as it was.
        throw;
    } catch (const base::Error& error) {
        // Recorded and then rethrown: the page reads the failure from the settings and the caller
        // still receives the error. The message is masked already.
        setAIValidation(configurationID, AIProviderValidationState::failed(error.message(), platform::Scheduler::shared().now()));
        throw;
    }
    // Searched for again after the wait, since a test may have assigned new settings meanwhile. A
    // configuration that has gone by then is simply not updated.
    for (auto& configuration : settings_.aiProviderConfigurations) {
        if (configuration.id != configurationID) continue;
        configuration.discoveredModels = script.value;
        // The scripted models are tied to the configuration they were fetched for, whatever
        // provider id the script gave them.
        for (auto& model : configuration.discoveredModels) model.providerID = configurationID;
        configuration.lastValidation = AIProviderValidationState::ready(platform::Scheduler::shared().now());
    }
    notifier_.notify();
}

QCoro::Task<keelbase::AIProviderModelDiscoveryDebugResult> FakeSonatraSettingsModel::debugAIProviderModelDiscovery(
    std::string configurationID) {
    auto script = scripts.debugAIProviderModelDiscovery;
    // The configuration's validation is not touched by this call, on success or on failure.
    co_await play(callOf("debugAIProviderModelDiscovery", configurationID), script);
    co_return script.value;
}

QCoro::Task<void> FakeSonatraSettingsModel::validateAIProviderOfProvider(std::string providerID) {
    log(callOf("validateAIProviderOfProvider", providerID));
    const auto configuration = keelbase::configuration(settings_.aiProviderConfigurations, providerID);
    if (!configuration) throw base::Error("No AI provider is configured for " + providerID + ".");
    co_await validateAIProvider(configuration->id);
}

QCoro::Task<void> FakeSonatraSettingsModel::validateAIProvider(std::string configurationID) {
    const auto configuration = keelbase::configuration(settings_.aiProviderConfigurations, configurationID);
    if (!configuration) {
        log(callOf("validateAIProvider", configurationID));
        throw base::Error("Unsupported AI provider: " + configurationID);
    }
    // Taken from the configuration found, because the same lookup is also called with provider
    // ids. Being a copy, it stays valid across the wait even if the settings are replaced.
    const std::string id = configuration->id;
    setAIValidation(id, AIProviderValidationState::validating());
    try {
        co_await play(callOf("validateAIProvider", configurationID), scripts.validateAIProvider);
    } catch (const base::Error& error) {
        setAIValidation(id, AIProviderValidationState::failed(error.message(), platform::Scheduler::shared().now()));
        throw;
    }
    setAIValidation(id, AIProviderValidationState::ready(platform::Scheduler::shared().now()));
}

// Microphone test and automation

void FakeSonatraSettingsModel::startTestRecording() {
    log(callOf("startTestRecording"));
    // A new recording discards the previous one, including its playback and its amplitudes, before
    // the recording flag goes up.
    live_.isTestRecordingPlaying = false;
    live_.testRecordingPlaybackProgress = 0;
    live_.testRecordingAmplitudes.clear();
    live_.hasTestRecording = false;
    live_.isTestRecording = true;
    notifier_.notify();
}

void FakeSonatraSettingsModel::stopTestRecording() {
    log(callOf("stopTestRecording"));
    // Stopping does not produce a recording; a test sets hasTestRecording through update() when it
    // wants one.
    live_.isTestRecording = false;
    notifier_.notify();
}

void FakeSonatraSettingsModel::playTestRecording() {
    log(callOf("playTestRecording"));
    // Without a recording the playback flag stays false, and only the progress is reset.
    live_.isTestRecordingPlaying = live_.hasTestRecording;
    live_.testRecordingPlaybackProgress = 0;
    notifier_.notify();
}

void FakeSonatraSettingsModel::stopTestRecordingPlayback() {
    log(callOf("stopTestRecordingPlayback"));
    live_.isTestRecordingPlaying = false;
    live_.testRecordingPlaybackProgress = 0;
    notifier_.notify();
}

void FakeSonatraSettingsModel::refreshAudioRoutes() {
    log(callOf("refreshAudioRoutes"));
    // With no routes given by the test, the refresh is logged and the device list stays as it is.
    if (!listedAudioRoutes_) return;
    // The devices arrive in a later turn of the main loop, so a test has to process events to see
    // them. The routes are copied into the closure, and the weak pointer tells it whether the
    // model still exists before it touches any member.
    platform::postToMainThread([this, alive = std::weak_ptr<const bool>(alive_), routes = *listedAudioRoutes_] {
        if (alive.expired()) return;
        live_.transcriptionInputDevices = routes;
        notifier_.notify();
    });
}

void FakeSonatraSettingsModel::recheckAutomationDependencyStatus(keelbase::AIAutomationMethod method) {
    // The short form stands for a check that opens no browser.
    recheckAutomationDependencyStatus(method, false);
}

void FakeSonatraSettingsModel::recheckAutomationDependencyStatus(keelbase::AIAutomationMethod method, bool openingBrowser) {
    log(callOf("recheckAutomationDependencyStatus", std::string(base::rawValue(method)), openingBrowser ? "true" : "false"));
    // Browser and computer use stay at unknown, with the time of the check, until
    // finishAutomationCheck() delivers a result. Script automation is ready at once and keeps its
    // status in the settings, not in the live state. The openingBrowser flag shows up in the log
    // and nowhere else.
    auto checking = keelbase::AutomationDependencyStatus::unknown();
    checking.lastCheckedAt = platform::Scheduler::shared().now();
    if (method == keelbase::AIAutomationMethod::scriptAutomation) {
        checking.readiness = keelbase::AutomationDependencyReadiness::ready;
        settings_.automationConfiguration.scriptAutomation.dependencyStatus = checking;
    } else if (method == keelbase::AIAutomationMethod::browserUse) {
        live_.browserUseAutomationStatus = checking;
    } else {
        live_.computerUseAutomationStatus = checking;
    }
    notifier_.notify();
}

void FakeSonatraSettingsModel::finishAutomationCheck(keelbase::AIAutomationMethod method,
                                                     const keelbase::AutomationDependencyStatus& result) {
    // Script automation has no live status, so it skips both branches and is updated through the
    // settings below.
    if (method == keelbase::AIAutomationMethod::browserUse)
        live_.browserUseAutomationStatus = result;
    else if (method != keelbase::AIAutomationMethod::scriptAutomation)
        live_.computerUseAutomationStatus = result;
    // Written for all methods. The lambda is generic so that it can take whichever section type
    // belongs to the method.
    settings_.automationConfiguration.updateSection(method, [&result](auto& section) { section.dependencyStatus = result; });
    notifier_.notify();
}

void FakeSonatraSettingsModel::openAutomationInstaller(keelbase::AIAutomationMethod method) {
    log(callOf("openAutomationInstaller", std::string(base::rawValue(method))));
}

QCoro::Task<std::string> FakeSonatraSettingsModel::testPrompt(keelbase::TranscriptionPrompt prompt, std::string input) {
    auto script = scripts.testPrompt;
    // The log holds the prompt's id, not its whole contents, followed by the input.
    co_await play(callOf("testPrompt", prompt.id, input), script);
    co_return script.value;
}

QCoro::Task<keelbase::VoiceFocusModelStatus> FakeSonatraSettingsModel::voiceFocusModelStatus() {
    co_await play(callOf("voiceFocusModelStatus"), scripts.voiceFocusModelStatus);
    // The switch is read after the wait, so a change made while the call is held decides the
    // answer.
    co_return settings_.voiceFocusEnabled ? keelbase::VoiceFocusModelStatus::ready() : keelbase::VoiceFocusModelStatus::disabled();
}

QCoro::Task<keelbase::VADModelStatus> FakeSonatraSettingsModel::vadModelStatus() {
    co_await play(callOf("vadModelStatus"), scripts.vadModelStatus);
    co_return settings_.voiceActivityDetectionGatingEnabled ? keelbase::VADModelStatus::ready() : keelbase::VADModelStatus::disabled();
}

// Overlay appearance

OverlayAppearance FakeSonatraSettingsModel::overlayAppearance() const {
    // Filled from the store on each call, so values written to the defaults directly are seen too.
    OverlayAppearance appearance;
// The overlay list calls this macro for each of its values. One name serves both as the field of
// the appearance and as the storage key, so the two have to be spelled alike; the setter is not
// needed for reading.
#define SONATRASETTINGS_FAKE_OVERLAY_READ(name, setter) appearance.name = StorageKeys.name.read(defaults_);
    SONATRASETTINGS_OVERLAY_APPEARANCE(SONATRASETTINGS_FAKE_OVERLAY_READ)
#undef SONATRASETTINGS_FAKE_OVERLAY_READ
    return appearance;
}

// Generates a setter for each value in the same list, so a value added there is read and written
// without further code here. The value goes into the store before the notification, because
// listeners read it back from there.
#define SONATRASETTINGS_FAKE_OVERLAY_WRITE(name, setter)                                             \
    void FakeSonatraSettingsModel::setter(SettingArgument<SONATRASETTINGS_SETTING_TYPE(name)> value) { \
        StorageKeys.name.write(value, defaults_);                                                    \
        notifier_.notify();                                                                          \
    }
SONATRASETTINGS_OVERLAY_APPEARANCE(SONATRASETTINGS_FAKE_OVERLAY_WRITE)
#undef SONATRASETTINGS_FAKE_OVERLAY_WRITE

}  // namespace sonatrasettings::testing
