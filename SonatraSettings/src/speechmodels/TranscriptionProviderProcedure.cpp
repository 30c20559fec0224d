/*
 * Carries out what a person does with transcription providers: storing and checking credentials,
 * choosing a provider, and installing, deleting or loading local models. Public methods put a
 * status text into the shared container state and start a detached coroutine, which awaits the
 * model and then replaces or clears that text. Each coroutine takes its own copy of the procedure,
 * so it does not depend on the caller's object; the copies share one state, catalogue and
 * coordinator. The settings model and the page can disappear while a task is suspended, which is
 * why they are tested again after waits. Settings and status maps are changed by copying, editing
 * and writing back whole.
 */
#include <sonatrasettings/speechmodels/TranscriptionProviderProcedure.h>

#include "../SonatraSettingsStrings.h"

#include <sonatrasettings/SonatraSettingsContainerState.h>
#include <sonatrasettings/SonatraSettingsModelProtocol.h>
#include <sonatrasettings/providers/AIProviderValidationStateDisplay.h>
#include <sonatrasettings/speechmodels/LocalModelMemoryWarningCoordinator.h>

#include <base/Error.h>
#include <base/Text.h>

#include <platform/Scheduler.h>

#include <set>

namespace sonatrasettings {

namespace ModelsCatalogue = TranscriptionModelsCatalogue;
using keelbase::AIProviderValidationState;

namespace {

// The text a failure shows: the model's errors carry their user-facing, already masked text.
std::string failureText(const std::exception& error) {
    // A base::Error supplies its message() here; other exceptions fall back to what().
    if (const auto* known = dynamic_cast<const base::Error*>(&error)) return known->message();
    return error.what();
}

// The task runs on by itself; nobody waits for it.
void startDetached(QCoro::Task<void> task) { (void)task; }

std::string draftOf(const std::map<std::string, std::string>& drafts, const std::string& providerID) {
    // A provider without an entry reads as an empty draft, so callers need not tell "never typed"
    // from "cleared".
    const auto found = drafts.find(providerID);
    return found == drafts.end() ? std::string() : found->second;
}

}  // namespace

TranscriptionProviderProcedure::TranscriptionProviderProcedure(Variant variant, SonatraSettingsModelProtocol& model, std::shared_ptr<const ModelsCatalogue::Catalogue> catalogue,
                                          std::shared_ptr<SonatraSettingsContainerState> state,
                                          std::shared_ptr<LocalModelMemoryWarningCoordinator> coordinator,
                                          QPointer<TranscriptionProviderPageFields> page)
    : variant_(variant),
      model_(model),
      catalogue_(std::move(catalogue)),
      state_(std::move(state)),
      coordinator_(std::move(coordinator)),
      page_(std::move(page)) {}

// Credentials and check states

std::string TranscriptionProviderProcedure::primaryCredentialSuffix(const std::string& providerID) const {
    // An ID that the catalogue does not list is treated as having a plain API key.
    const auto* row = ModelsCatalogue::provider(*catalogue_, providerID);
    return row ? ModelsCatalogue::primaryCredentialSuffix(*row) : ModelsCatalogue::apiKeySuffix;
}

AIProviderValidationState TranscriptionProviderProcedure::transcriptionProviderValidationState(const std::string& providerID) const {
    const auto& states = model_->sonatraSettings().transcriptionProviderValidationStates;
    const auto found = states.find(providerID);
    const AIProviderValidationState saved = found == states.end() ? AIProviderValidationState::notValidated() : found->second;
    // The saved "not configured" may be the defaults' or one left from before the key was stored;
    // a stored key is configured whatever it says, as the row's mark shows.
    if (!saved.is<AIProviderValidationState::NotConfigured>()) return saved;
    // Only a listed cloud provider with a stored primary credential is lifted from "not
    // configured" to "not validated". Local and unlisted providers keep the saved state, and
    // nothing is written back to the settings here.
    const auto* row = ModelsCatalogue::provider(*catalogue_, providerID);
    if (!row || !row->backend.cloudProvider() || !hasStoredPrimaryCredential(*row)) return saved;
    return AIProviderValidationState::notValidated();
}

bool TranscriptionProviderProcedure::hasPrimaryCredentialDraftOrStored(const std::string& providerID) const {
    // Unlisted providers have no descriptor to name their primary slot, so the lines below look at
    // the API key draft and then the stored API key.
    if (const auto* row = ModelsCatalogue::provider(*catalogue_, providerID)) return hasPrimaryCredentialDraftOrStored(*row);
    if (!base::isBlank(draftOf(state_->transcriptionProviderAPIKeys(), providerID))) return true;
    return model_->hasStoredTranscriptionProviderCredential(providerID, ModelsCatalogue::apiKeySuffix);
}

bool TranscriptionProviderProcedure::hasPrimaryCredentialDraftOrStored(const Descriptor& provider) const {
    return hasPrimaryCredentialDraft(provider) || hasStoredPrimaryCredential(provider);
}

bool TranscriptionProviderProcedure::hasPrimaryCredentialDraft(const Descriptor& provider) const {
    const std::string suffix = ModelsCatalogue::primaryCredentialSuffix(provider);
    const auto* cloud = provider.backend.cloudProvider();
    // The draft map depends on which slot is primary: the API key suffix reads the API key drafts,
    // and the first credential field reads the app ID drafts. Any other suffix has no draft to
    // look at and counts as not drafted.
    if (suffix == ModelsCatalogue::apiKeySuffix) return !base::isBlank(draftOf(state_->transcriptionProviderAPIKeys(), provider.id));
    if (cloud && !cloud->credentialFields.empty() && cloud->credentialFields.front().id == suffix)
        return !base::isBlank(draftOf(state_->transcriptionProviderAppIDs(), provider.id));
    return false;
}

bool TranscriptionProviderProcedure::hasStoredPrimaryCredential(const Descriptor& provider) const {
    return model_->hasStoredTranscriptionProviderCredential(provider.id, ModelsCatalogue::primaryCredentialSuffix(provider));
}

StoredCredentialState TranscriptionProviderProcedure::primaryCredentialState(const Descriptor& provider) const {
    return model_->transcriptionProviderCredentialState(provider.id, ModelsCatalogue::primaryCredentialSuffix(provider));
}

std::vector<std::string> TranscriptionProviderProcedure::configuredCloudProviderIDs() const {
    std::vector<std::string> ids;
    // An unsaved draft is enough to be listed here, so a returned ID does not prove that a
    // credential has been stored.
    for (const auto& row : ModelsCatalogue::cloudProviders(*catalogue_))
        if (hasPrimaryCredentialDraftOrStored(row)) ids.push_back(row.id);
    return ids;
}

// Counts drafts, so a provider moves to the configured group as soon as its primary field holds
// text.
void TranscriptionProviderProcedure::syncKnownConfiguredCloudProviders() const { regroupCloudProviders(true); }

// Follows the store alone: typing does not move a provider, and one with a draft stays in the
// group it was in until its credential is stored or found unreadable.
void TranscriptionProviderProcedure::followStoredCloudCredentials() const { regroupCloudProviders(false); }

void TranscriptionProviderProcedure::regroupCloudProviders(bool draftsCount) const {
    // The groups live on the page, so without one there is nothing to update.
    if (!page_) return;
    const auto& wasConfigured = page_->knownConfiguredCloudProviderIDs();
    const auto& wasUnreadable = page_->knownUnreadableCloudProviderIDs();
    // Both sets are built from scratch and written after the loop, so the comparisons inside it
    // see the previous groups. A provider that matches no branch, with no draft and a store known
    // to be empty, drops out of both.
    std::set<std::string> configured, unreadable;
    for (const auto& row : ModelsCatalogue::cloudProviders(*catalogue_)) {
        const bool drafted = hasPrimaryCredentialDraft(row);
        const StoredCredentialState::Kind stored = primaryCredentialState(row).kind;
        // A stored credential wins over everything else. A draft counts only when asked for, and
        // is tested before the unreadable case, so with draftsCount a typed replacement moves an
        // unreadable provider to the configured group.
        if (hasStoredPrimaryCredential(row) || (draftsCount && drafted)) {
            configured.insert(row.id);
        } else if (stored == StoredCredentialState::Kind::unreadable) {
            unreadable.insert(row.id);
        } else if (stored == StoredCredentialState::Kind::reading || drafted) {
            // Nothing is settled yet, so the provider keeps its old place. For example, one that
            // was configured stays so while its credential is being read, instead of jumping out
            // of the group and back.
            if (wasConfigured.contains(row.id)) configured.insert(row.id);
            if (wasUnreadable.contains(row.id)) unreadable.insert(row.id);
        }
    }
    page_->setKnownConfiguredCloudProviderIDs(configured);
    page_->setKnownUnreadableCloudProviderIDs(unreadable);
}

void TranscriptionProviderProcedure::updateTranscriptionProviderValidationState(const std::string& providerID, bool hasPrimaryCredential) const {
    // Having a credential sets "not validated", which discards the result of an earlier check:
    // that result belonged to the previous value.
    auto settings = model_->sonatraSettings();
    settings.transcriptionProviderValidationStates[providerID] =
        hasPrimaryCredential ? AIProviderValidationState::notValidated() : AIProviderValidationState::notConfigured();
    model_->setSonatraSettings(settings);
}

QCoro::Task<bool> TranscriptionProviderProcedure::persistCredentialValue(TranscriptionProviderProcedure self, std::string text, std::string providerID, std::string suffix,
                                                    std::string primarySuffix) {
    // Trimming comes first, so a draft of spaces alone counts as empty and removes the stored
    // value. The result tells whether a value was stored: true after a save, false after a removal
    // or when nothing was touched.
    const std::string value = base::trimmed(text);
    // A stored value not known yet is neither replaced nor removed by what the draft holds meanwhile.
    if (!self.model_ || !self.model_->transcriptionProviderCredentialState(providerID, suffix).isKnown()) co_return false;
    // The API key has its own save and delete calls; other slots are addressed by their suffix. An
    // exception from any of the four leaves this coroutine before the validation state is changed.
    if (suffix == ModelsCatalogue::apiKeySuffix) {
        if (value.empty()) {
            auto deletingAPIKey = self.model_->deleteTranscriptionProviderAPIKey(providerID);
            co_await std::move(deletingAPIKey);
        } else {
            auto savingAPIKey = self.model_->saveTranscriptionProviderAPIKey(value, providerID);
            co_await std::move(savingAPIKey);
        }
    } else {
        if (value.empty()) {
            auto deletingCredential = self.model_->deleteTranscriptionProviderCredential(providerID, suffix);
            co_await std::move(deletingCredential);
        } else {
            auto savingCredential = self.model_->saveTranscriptionProviderCredential(value, providerID, suffix);
            co_await std::move(savingCredential);
        }
    }
    const bool stored = !value.empty();
    // The model may have gone during the write. The value has been handled by then, so the outcome
    // is still reported and just the settings update is left out.
    if (!self.model_) co_return stored;
    // While the primary slot is still unknown, writing a secondary slot must not decide whether
    // the provider is configured, so the saved state stays as it is.
    if (suffix != primarySuffix && !self.model_->transcriptionProviderCredentialState(providerID, primarySuffix).isKnown()) co_return stored;
    // The primary slot alone decides. Saving a second field while the first is empty gives
    // hasPrimary = false, and the provider is marked "not configured" although this call returns
    // true.
    const bool hasPrimary = suffix == primarySuffix ? stored : self.model_->hasStoredTranscriptionProviderCredential(providerID, primarySuffix);
    self.updateTranscriptionProviderValidationState(providerID, hasPrimary);
    co_return stored;
}

// Each slot is written in turn; the first failure ends the write, so later slots keep what they had.
QCoro::Task<bool> TranscriptionProviderProcedure::syncDraftTranscriptionCredentials(TranscriptionProviderProcedure self, std::string providerID) {
    // row and cloud point into the catalogue. They stay valid across the waits below because self,
    // held by the coroutine, shares ownership of it.
    const auto* row = ModelsCatalogue::provider(*self.catalogue_, providerID);
    const auto* cloud = row ? row->backend.cloudProvider() : nullptr;
    if (cloud && !cloud->credentialFields.empty()) {
        const std::string first = cloud->credentialFields[0].id;
        // The first field is its own primary slot, so it is passed as both suffix and primary
        // suffix. It is written before the second field, whose call then looks up the primary
        // credential in its new state.
        auto persistingAppID =
            persistCredentialValue(self, draftOf(self.state_->transcriptionProviderAppIDs(), providerID), providerID, first, first);
        bool stored = co_await std::move(persistingAppID);
        if (cloud->credentialFields.size() >= 2) {
            auto persistingAccessToken = persistCredentialValue(self, draftOf(self.state_->transcriptionProviderAccessTokens(), providerID),
                                                                providerID, cloud->credentialFields[1].id, first);
            // The wait stands on the left of || on purpose: the second slot is written even when
            // the first already returned true. With the operands swapped, short-circuiting would
            // skip that write. The result is true if either slot holds a value.
            stored = co_await std::move(persistingAccessToken) || stored;
        }
        co_return stored;
    }
    auto persistingAPIKey = persistCredentialValue(self, draftOf(self.state_->transcriptionProviderAPIKeys(), providerID), providerID,
                                                   ModelsCatalogue::apiKeySuffix, ModelsCatalogue::apiKeySuffix);
    // Providers without credential fields, and unlisted ones, have just the API key slot, which is
    // then also the primary one.
    co_return co_await std::move(persistingAPIKey);
}

void TranscriptionProviderProcedure::persistDraftTranscriptionCredentials(const std::string& providerID) const {
    // The progress text must go up before the task starts. A QCoro task runs at once until its
    // first suspension, so it could already have written its final text, which this line would
    // then overwrite.
    setProviderStatus(providerID, localized("Transcription.SavingCredentialStatus"));
    startDetached(runPersistDrafts(*this, providerID));
}

// What the line says once the drafts are written: saved, not saved and why (the draft stays in
// its field, so the person can save again), or nothing after a removal.
std::optional<std::string> TranscriptionProviderProcedure::savedText(bool stored, const std::optional<std::string>& failure) {
    // Failure is tested first, so a write that failed partway is reported as an error and not as
    // saved.
    if (failure) return localizedFormat("Transcription.KeychainErrorFormat", {*failure});
    if (stored) return localized("Transcription.CredentialSavedStatus");
    return std::nullopt;
}

QCoro::Task<void> TranscriptionProviderProcedure::runPersistDrafts(TranscriptionProviderProcedure self, std::string providerID) {
    std::optional<std::string> failure;
    bool stored = false;
    // The task is detached, so no caller could receive an exception. It is turned into text here,
    // and the status line below is written on success and failure alike, replacing the progress
    // text.
    try {
        auto syncingDraftTranscriptionCredentials = syncDraftTranscriptionCredentials(self, providerID);
        stored = co_await std::move(syncingDraftTranscriptionCredentials);
    } catch (const std::exception& error) {
        failure = failureText(error);
    }
    self.setProviderStatus(providerID, savedText(stored, failure));
}

void TranscriptionProviderProcedure::validateTranscriptionProvider(const std::string& providerID) const {
    setProviderStatus(providerID, localized("Transcription.ValidatingKeyStatus"));
    startDetached(runValidation(*this, providerID));
}

// A draft that could not be saved is not checked, and the line says it was not saved, not that a
// check failed.
QCoro::Task<void> TranscriptionProviderProcedure::runValidation(TranscriptionProviderProcedure self, std::string providerID) {
    std::optional<std::string> failure;
    try {
        auto syncingDraftTranscriptionCredentials = syncDraftTranscriptionCredentials(self, providerID);
        // Whether a value was stored does not matter here; only an exception stops the check. The
        // drafts are written first so that the model checks what is in the fields now.
        co_await std::move(syncingDraftTranscriptionCredentials);
    } catch (const std::exception& error) {
        failure = failureText(error);
    }
    if (failure) {
        self.setProviderStatus(providerID, savedText(false, failure));
        co_return;
    }
    if (!self.model_) co_return;
    try {
        auto validatingTranscriptionProvider = self.model_->validateTranscriptionProvider(providerID);
        co_await std::move(validatingTranscriptionProvider);
    } catch (const std::exception& error) {
        failure = failureText(error);
    }
    if (!self.model_) co_return;
    // Read after the check, so it reflects what the model has recorded by now. The lookup also
    // turns a stale "not configured" into "not validated" when a key is stored.
    const auto state = self.transcriptionProviderValidationState(providerID);
    if (!failure) {
        self.setProviderStatus(providerID, settingsDisplayName(state));
        self.scheduleTransientVerifiedState(providerID);
        co_return;
    }
    // If the state is still "not validated", the check ended without a verdict, and the error text
    // is the only explanation to show. Otherwise the recorded state speaks for itself and its
    // display name is used.
    const bool leftUnchecked = std::holds_alternative<AIProviderValidationState::NotValidated>(state.value);
    self.setProviderStatus(providerID, leftUnchecked ? localizedFormat("Transcription.ValidationErrorFormat", {*failure}) : settingsDisplayName(state));
}

void TranscriptionProviderProcedure::scheduleTransientVerifiedState(const std::string& providerID) const {
    if (!page_) return;
    page_->setTransientVerifiedProviderID(providerID);
    // A newer provider's look is left alone.
    platform::Scheduler::shared().after(platform::Duration(transientVerifiedSeconds), [page = page_, providerID] {
        // The page is captured as a QPointer and may be gone when the timer fires. If provider B
        // has taken the mark since A set it, the IDs differ and A's timer changes nothing.
        if (page && page->transientVerifiedProviderID() == providerID) page->setTransientVerifiedProviderID(std::nullopt);
    });
}

void TranscriptionProviderProcedure::markCloudProviderConfigurationChanged(const std::string& providerID) const {
    // With neither a draft nor a known stored value, whether it is configured is not known yet.
    const bool configured = hasPrimaryCredentialDraftOrStored(providerID);
    // A draft or stored value settles the question at once. Otherwise the store must be known:
    // known and empty means "not configured", while one still being read leaves the saved state
    // alone.
    const bool knowsConfigured =
        configured || model_->transcriptionProviderCredentialState(providerID, primaryCredentialSuffix(providerID)).isKnown();
    // This variant resets the mark and the validation state but does no grouping, expanding or
    // scrolling.
    if (variant_ == Variant::recognitionModels) {
        if (page_) page_->setTransientVerifiedProviderID(std::nullopt);
        if (knowsConfigured) updateTranscriptionProviderValidationState(providerID, configured);
        return;
    }
    if (!ModelsCatalogue::provider(*catalogue_, providerID)) return;
    // Must be read before the regrouping below, which adds the provider to this very set; read
    // later, a newly configured provider would look already known and would not open.
    const bool wasKnown = page_ && page_->knownConfiguredCloudProviderIDs().contains(providerID);
    if (page_) page_->setTransientVerifiedProviderID(std::nullopt);
    if (knowsConfigured) updateTranscriptionProviderValidationState(providerID, configured);
    // Drafts count here, so the provider changes group while its key is still being typed.
    syncKnownConfiguredCloudProviders();
    // A provider that has just become configured opens and comes into view.
    if (page_ && !wasKnown && configured) {
        page_->setExpandedProviderID(providerID);
        page_->setScrollTargetProviderID(providerID);
    }
}

platform::ui::Binding<std::string> TranscriptionProviderProcedure::endpointBinding(const Descriptor& provider) const {
    constexpr const char* endpoint = "endpoint";
    // Both closures hold copies of the procedure and the descriptor, so the binding can outlive
    // the call that made it. A missing endpoint, or one that is not a string, reads as empty text.
    return {[self = *this, provider] {
                const auto values = self.model_->sonatraSettings().configuration(provider).optionValues;
                const auto found = values.find(endpoint);
                const std::string* text = found == values.end() ? nullptr : found->second.stringValue();
                return text ? *text : std::string();
            },
            [self = *this, provider](const std::string& text) {
                auto settings = self.model_->sonatraSettings();
                settings.updateConfiguration(provider.id, [&](keelbase::TranscriptionModelConfiguration& configuration) {
                    configuration.optionValues[endpoint] = keelbase::TranscriptionProviderOptionValue::string(text);
                });
                // Saved before the change is announced, because the next call reads the settings
                // afresh and may reset the validation state. In the other order, this older copy
                // would overwrite that reset.
                self.model_->setSonatraSettings(settings);
                self.markCloudProviderConfigurationChanged(provider.id);
            }};
}

// Selection

std::string TranscriptionProviderProcedure::installFirstText() const {
    return localized(variant_ == Variant::recognitionModels ? "Transcription.InstallModelBeforeSelectingStatus"
                                                            : "ModelDownloader.InstallBeforeSelectingStatus");
}

// A model this build cannot run is refused with its explanation, installed or not; a model that
// is not on disk asks to be installed first.
void TranscriptionProviderProcedure::selectTranscriptionProvider(const Descriptor& provider) const {
    const auto* local = provider.backend.localModel();
    // Providers without a local model need no install or memory check and are selected at once,
    // whether or not a credential exists.
    if (!local) {
        applyTranscriptionProviderSelection(provider);
        return;
    }
    if (!local->isSupportedInCurrentBuild()) {
        setLocalStatus(local->id, local->unsupportedInCurrentBuildMessage().value_or(""));
        return;
    }
    const auto states = model_->localTranscriptionModelStates();
    const auto state = states.find(local->id);
    // A model missing from the states is treated like one that is not downloaded.
    if (state == states.end() || !state->second.isDownloaded) {
        setLocalStatus(local->id, installFirstText());
        return;
    }
    startDetached(runSelection(*this, provider));
}

QCoro::Task<bool> TranscriptionProviderProcedure::askToProceed(TranscriptionProviderProcedure self, std::string modelName, std::string modelID) {
    auto assessing = self.model_->localTranscriptionModelMemoryAssessment(modelID);
    // The assessment may be empty. The coordinator is asked in that case and also when memory
    // suffices; the one shortcut is a known shortage with no page left to show the alert.
    const auto assessment = co_await std::move(assessing);
    // Without its page nobody could answer the alert.
    if (!self.page_ && assessment && !assessment->hasSufficientMemory()) co_return false;
    auto asking = self.coordinator_->shouldProceed(modelName, assessment);
    const bool proceed = co_await std::move(asking);
    co_return proceed;
}

QCoro::Task<void> TranscriptionProviderProcedure::runSelection(TranscriptionProviderProcedure self, Descriptor provider) {
    auto asking = askToProceed(self, provider.name, provider.backend.localModel()->id);
    const bool proceed = co_await std::move(asking);
    // The question can stay open for a long time, so the model is tested again before the settings
    // are touched.
    if (proceed && self.model_) self.applyTranscriptionProviderSelection(provider);
}

void TranscriptionProviderProcedure::applyTranscriptionProviderSelection(const Descriptor& provider) const {
    auto settings = model_->sonatraSettings();
    settings.selectedTranscriptionProviderID = provider.id;
    model_->setSonatraSettings(settings);
    // Selecting clears both status lines, the local one keyed by model ID and the provider one
    // keyed by provider ID, so an earlier "install first" text does not linger.
    if (const auto* local = provider.backend.localModel()) setLocalStatus(local->id, std::nullopt);
    setProviderStatus(provider.id, std::nullopt);
}

// Install, cancel, delete, load

void TranscriptionProviderProcedure::installLocalTranscriptionModel(const std::string& modelID) const {
    // Flag and text are set before the task starts, since runInstall clears or replaces both and
    // may finish without suspending.
    setInstalling(modelID, true);
    setLocalStatus(modelID, localized(variant_ == Variant::recognitionModels ? "Transcription.DownloadingStatus" : "ModelDownloader.ConnectingStatus"));
    startDetached(runInstall(*this, modelID));
}

QCoro::Task<void> TranscriptionProviderProcedure::runInstall(TranscriptionProviderProcedure self, std::string modelID) {
    std::optional<std::string> failure;
    bool cancelled = false;
    try {
        auto installingLocalTranscriptionModel = self.model_->installLocalTranscriptionModel(modelID);
        co_await std::move(installingLocalTranscriptionModel);
    } catch (const base::CancellationError&) {
        // Cancelling is kept apart from failure: failure stays empty, so the status line is
        // cleared below instead of showing an error.
        cancelled = true;
    } catch (const std::exception& error) {
        failure = failureText(error);
    }
    const bool catalogue = self.variant_ == Variant::catalogue;
    const auto* row = ModelsCatalogue::localRow(*self.catalogue_, modelID);
    if (!failure && !cancelled) {
        // Written before the selection starts, because selecting may put its own text on the same
        // line, such as a refusal for a model this build cannot run. The reverse order would hide
        // that text.
        self.setLocalStatus(modelID, catalogue ? std::nullopt : std::optional(localized("Transcription.InstalledStatus")));
        if (row && self.model_) self.selectTranscriptionProvider(*row);
    } else {
        self.setLocalStatus(modelID, failure);
    }
    // Reached after success, failure and cancellation alike, so the model does not stay marked as
    // installing.
    self.setInstalling(modelID, false);
    if (catalogue && self.model_) self.model_->refreshLocalTranscriptionModelStates();
}

// The text goes up before the model is asked, so an install that ends at once takes it away again.
void TranscriptionProviderProcedure::cancelLocalTranscriptionModelInstall(const std::string& modelID) const {
    // Here the installing mark and the text are left for runInstall to clear when the install
    // really ends; the catalogue variant below drops both right away.
    if (variant_ == Variant::recognitionModels) {
        setLocalStatus(modelID, localized("Transcription.CancellingStatus"));
        model_->cancelLocalTranscriptionModelInstall(modelID);
        return;
    }
    setInstalling(modelID, false);
    setLocalStatus(modelID, std::nullopt);
    model_->cancelLocalTranscriptionModelInstall(modelID);
}

void TranscriptionProviderProcedure::deleteLocalTranscriptionModel(const std::string& modelID) const { startDetached(runDelete(*this, modelID)); }

QCoro::Task<void> TranscriptionProviderProcedure::runDelete(TranscriptionProviderProcedure self, std::string modelID) {
    std::optional<std::string> failure;
    try {
        auto deletingLocalTranscriptionModel = self.model_->deleteLocalTranscriptionModel(modelID);
        co_await std::move(deletingLocalTranscriptionModel);
    } catch (const std::exception& error) {
        failure = failureText(error);
    }
    // A failed deletion leaves its error on the model's line and the selection unchanged; the
    // states are still refreshed at the end.
    if (failure) self.setLocalStatus(modelID, failure);
    if (!self.model_) co_return;
    if (const auto* row = ModelsCatalogue::localRow(*self.catalogue_, modelID);
        !failure && row && self.model_->sonatraSettings().selectedTranscriptionProviderID == row->id)
        self.selectAnotherInstalledModel(*row);
    self.model_->refreshLocalTranscriptionModelStates();
}

// Dictation stays on this computer: the next installed model this build runs takes over,
// through the usual checks; a cloud service is never chosen for the user.
void TranscriptionProviderProcedure::selectAnotherInstalledModel(const Descriptor& deleted) const {
    const auto states = model_->localTranscriptionModelStates();
    for (const auto& row : ModelsCatalogue::localProviders(*catalogue_)) {
        const auto* local = row.backend.localModel();
        // The deleted row is skipped by ID because the caller refreshes the states after this
        // call, so they may still list it as downloaded.
        if (row.id == deleted.id || ModelsCatalogue::isAppleSpeechProvider(row) || !local->isSupportedInCurrentBuild()) continue;
        const auto state = states.find(local->id);
        if (state == states.end() || !state->second.isDownloaded) continue;
        // The first fitting row in catalogue order is tried and the search ends there, whatever
        // the answer to the memory question.
        selectTranscriptionProvider(row);
        return;
    }
    // With no model to take over, the selected ID stays as it was and the deleted model's line
    // asks for an install.
    setLocalStatus(deleted.backend.localModel()->id, localized("ModelDownloader.InstallBeforeSelectingStatus"));
}

void TranscriptionProviderProcedure::loadLocalTranscriptionModelIntoMemory(const Descriptor& provider) const {
    // runLoad uses the local model without testing it, so providers that have none must be turned
    // away here.
    if (!provider.backend.localModel()) return;
    startDetached(runLoad(*this, provider));
}

QCoro::Task<void> TranscriptionProviderProcedure::runLoad(TranscriptionProviderProcedure self, Descriptor provider) {
    const std::string modelID = provider.backend.localModel()->id;
    auto asking = askToProceed(self, provider.name, modelID);
    const bool proceed = co_await std::move(asking);
    if (!proceed || !self.model_) co_return;
    std::optional<std::string> failure;
    try {
        auto loadingLocalTranscriptionModelIntoMemory = self.model_->loadLocalTranscriptionModelIntoMemory(modelID);
        co_await std::move(loadingLocalTranscriptionModelIntoMemory);
    } catch (const std::exception& error) {
        failure = failureText(error);
    }
    // Success writes no text; the line keeps whatever it showed before.
    if (failure) self.setLocalStatus(modelID, failure);
}

// Shared state

void TranscriptionProviderProcedure::setProviderStatus(const std::string& providerID, const std::optional<std::string>& text) const {
    auto messages = state_->transcriptionProviderStatusMessages();
    // No text means removing the entry, not storing an empty string, so a cleared provider looks
    // the same as one that never had a status.
    if (text)
        messages[providerID] = *text;
    else
        messages.erase(providerID);
    state_->setTranscriptionProviderStatusMessages(messages);
}

void TranscriptionProviderProcedure::setLocalStatus(const std::string& modelID, const std::optional<std::string>& text) const {
    auto messages = state_->localModelStatusMessages();
    if (text)
        messages[modelID] = *text;
    else
        messages.erase(modelID);
    state_->setLocalModelStatusMessages(messages);
}

void TranscriptionProviderProcedure::setInstalling(const std::string& modelID, bool installing) const {
    // The IDs form a set, so marking a model twice or clearing one that is not marked does no
    // harm.
    auto ids = state_->installingLocalModelIDs();
    if (installing)
        ids.insert(modelID);
    else
        ids.erase(modelID);
    state_->setInstallingLocalModelIDs(ids);
}

}  // namespace sonatrasettings
