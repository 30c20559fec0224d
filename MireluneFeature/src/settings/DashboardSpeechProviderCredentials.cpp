/*
 * Saves, removes, reads and validates the credentials of transcription providers. Writes run as
 * work given to keychain_, and their outcome is then remembered in known_, from which the
 * synchronous reads answer. Validation fetches its credentials through known_ as well, asks the
 * provider and records the outcome in the settings. This object can go while a coroutine waits, so
 * those that need members afterwards take a watch on liveness_ first and check it after the wait.
 */
#include "settings/DashboardProviderCredentials.h"

#include <mirelunefeature/settings/ProviderCredentials.h>
#include <mirelunefeature/settings/SecretMasking.h>

#include <keelbase/settings/SonatraDefaults.h>
#include <sonatra/cloud/CloudTranscriptionValidationClient.h>
#include <sonatra/runtime/KeychainSonatraCredentialStore.h>
#include <sonatra/runtime/SecretRedactor.h>
#include <sonatra/runtime/SonatraProviderError.h>

#include <base/Text.h>
#include <platform/Scheduler.h>

#include <algorithm>

namespace mirelunefeature {

#define MIRELUNE_PROVIDER_CREDENTIALS_SETTER(kind, type, name, initial) MIRELUNE_OBSERVED_SETTER(DashboardProviderCredentials, kind, type, name)
MIRELUNE_PROVIDER_CREDENTIALS_PROPERTIES(MIRELUNE_PROVIDER_CREDENTIALS_SETTER)
#undef MIRELUNE_PROVIDER_CREDENTIALS_SETTER

DashboardProviderCredentials::DashboardProviderCredentials(Seams seams)
    : seams_(std::move(seams)), known_(seams_.store, keychain_, [this] { set_storedCredentialReads(storedCredentialReads() + 1); }) {}

// A present and an absent credential both give the default state, so this result tells only about
// reads that are under way or failed; hasStoredTranscriptionProviderCredential tells whether there
// is a value.
sonatrasettings::StoredCredentialState DashboardProviderCredentials::stateOf(const KnownCredentials::Entry& entry) {
    switch (entry.kind) {
    case KnownCredentials::Entry::Kind::reading: return sonatrasettings::StoredCredentialState::reading();
    case KnownCredentials::Entry::Kind::unreadable: return sonatrasettings::StoredCredentialState::unreadable(entry.failure);
    default: return {};
    }
}

// Takes a copy of all settings, changes one provider's state and puts the whole copy back. Nothing
// may wait between the read and the write, or a change made meanwhile would be overwritten. A
// provider without a state yet gets one.
void DashboardProviderCredentials::setTranscriptionProviderValidationState(const std::string& providerID, keelbase::AIProviderValidationState state) {
    keelbase::SonatraSettings settings = seams_.settings();
    settings.transcriptionProviderValidationStates[providerID] = std::move(state);
    seams_.setSettings(std::move(settings));
}

QCoro::Task<bool> DashboardProviderCredentials::storeTrimmed(std::string value, std::string reference) {
    std::string trimmed = base::trimmed(value);
    const base::LivenessWatch alive = liveness_.watch();
    // The work captures copies and not `this`, so it can finish after this object has gone.
    // `trimmed` is copied too, because it is needed again below.
    QCoro::Task<bool> storing = keychain_.run<bool>([store = seams_.store, trimmed, reference] {
        return bridge::storeTrimmedCredential(*store, trimmed, reference);
    });
    // An exception from the write leaves here, before known_ is touched, so known_ goes on holding
    // what it held.
    const bool written = co_await std::move(storing);
    if (alive) known_.remember(reference, written ? std::optional(std::move(trimmed)) : std::nullopt);
    co_return written;
}

// Writes the trimmed value under the first reference and removes the copy under the second, if
// there is one. Both happen in a single piece of keychain work, and known_ is updated once that
// has ended.
QCoro::Task<void> DashboardProviderCredentials::saveTranscriptionProviderCredential(std::string value, std::string providerID, std::string suffix) {
    const std::vector<std::string> references = bridge::transcriptionProviderCredentialReferences(providerID, suffix);
    std::string trimmed = base::trimmed(value);
    const base::LivenessWatch alive = liveness_.watch();
    QCoro::Task<bool> saving = keychain_.run<bool>([store = seams_.store, trimmed, references] {
        // The new value is written before the older copy is removed: if the write throws, the
        // older copy is still there.
        const bool written = bridge::storeTrimmedCredential(*store, trimmed, references.front());
        if (references.size() < 2) return written;
        if (written) {
            try {
                store->deleteCredential(references[1]);
            } catch (const std::exception&) {
                // The new value is in place; an older copy that stays is only read after it.
            }
        } else {
            // This removal is not guarded, unlike the one above. With nothing under the first
            // reference, transcriptionEntry would fall through to the older copy, so a failure to
            // remove it has to reach the caller.
            store->deleteCredential(references[1]);
        }
        return written;
    });
    const bool written = co_await std::move(saving);
    if (!alive) co_return;
    // An older copy a failed removal left behind is read only after the new value.
    for (std::size_t index = 1; index < references.size(); ++index) known_.remember(references[index], std::nullopt);
    known_.remember(references.front(), written ? std::optional(std::move(trimmed)) : std::nullopt);
}

// Removal takes the save path, so the stored references and known_ are brought up to date by the
// same code as for a save.
QCoro::Task<void> DashboardProviderCredentials::deleteTranscriptionProviderCredential(std::string providerID, std::string suffix) {
    auto savingTranscriptionProviderCredential = saveTranscriptionProviderCredential("", std::move(providerID), std::move(suffix));
    co_await std::move(savingTranscriptionProviderCredential);
}

QCoro::Task<void> DashboardProviderCredentials::saveTranscriptionProviderAPIKey(std::string key, std::string providerID) {
    // Worked out before `key` is moved away below. A key of three spaces trims to nothing, so it
    // counts as a removal: the state becomes notConfigured and the log line starts with "Removed".
    const bool present = !base::trimmed(key).empty();
    const base::LivenessWatch alive = liveness_.watch();
    auto savingTranscriptionProviderCredential = saveTranscriptionProviderCredential(std::move(key), providerID, std::string(bridge::apiKeySuffix));
    // If the save throws, the lines below are skipped, so neither the state nor the log reports a
    // change that failed.
    co_await std::move(savingTranscriptionProviderCredential);
    if (!alive) co_return;
    // A newly saved key goes back to notValidated, since an earlier verdict was about the key it
    // replaces.
    setTranscriptionProviderValidationState(providerID, present ? keelbase::AIProviderValidationState::notValidated()
                                                                : keelbase::AIProviderValidationState::notConfigured());
    seams_.log({(present ? "Saved " : "Removed ") + providerID + " transcription API key"});
}

QCoro::Task<void> DashboardProviderCredentials::deleteTranscriptionProviderAPIKey(std::string providerID) {
    auto savingTranscriptionProviderAPIKey = saveTranscriptionProviderAPIKey("", std::move(providerID));
    co_await std::move(savingTranscriptionProviderAPIKey);
}

// Goes through the references in order and returns the first entry that settles the answer. With
// the first absent and the second holding " k1 ", the result is present with "k1".
KnownCredentials::Entry DashboardProviderCredentials::transcriptionEntry(const std::string& providerID, const std::string& suffix) const {
    std::vector<KnownCredentials::Entry> entries;
    // Every reference is asked at once, so that one read answers them all.
    for (const std::string& reference : bridge::transcriptionProviderCredentialReferences(providerID, suffix))
        entries.push_back(known_.entry(reference));
    for (const KnownCredentials::Entry& entry : entries) {
        // A read that is pending or failed ends the search even if a later reference has a value,
        // because the earlier one takes precedence and may yet turn out to hold something. First
        // reading, second present therefore gives reading.
        if (entry.kind == KnownCredentials::Entry::Kind::reading || entry.kind == KnownCredentials::Entry::Kind::unreadable) return entry;
        if (entry.kind != KnownCredentials::Entry::Kind::present) continue;
        std::string trimmed = base::trimmed(entry.value);
        // A value of nothing but whitespace is passed over like an absent one.
        if (!trimmed.empty()) return KnownCredentials::Entry::present(std::move(trimmed));
    }
    return {KnownCredentials::Entry::Kind::absent};
}

std::optional<std::string> DashboardProviderCredentials::storedTranscriptionProviderCredential(const std::string& providerID,
                                                                                               const std::string& suffix) const {
    KnownCredentials::Entry entry = transcriptionEntry(providerID, suffix);
    // Empty stands for absent, still being read and unreadable alike;
    // transcriptionProviderCredentialState sets the last two apart.
    if (entry.kind != KnownCredentials::Entry::Kind::present) return std::nullopt;
    return std::move(entry.value);
}

bool DashboardProviderCredentials::hasStoredTranscriptionProviderCredential(const std::string& providerID, const std::string& suffix) const {
    return storedTranscriptionProviderCredential(providerID, suffix).has_value();
}

sonatrasettings::StoredCredentialState DashboardProviderCredentials::transcriptionProviderCredentialState(const std::string& providerID,
                                                                                                         const std::string& suffix) const {
    return stateOf(transcriptionEntry(providerID, suffix));
}

void DashboardProviderCredentials::readStoredCredentialsAgain() { known_.readFailedAgain(); }

// Checks a provider with its stored credentials and leaves the verdict in the settings. A failed
// check is both recorded and thrown, so the caller and the observers of the settings each learn of
// it.
QCoro::Task<void> DashboardProviderCredentials::validateTranscriptionProvider(std::string providerID) {
    const auto& catalogue = keelbase::SonatraDefaults::transcriptionProviders();
    const auto row = std::find_if(catalogue.begin(), catalogue.end(), [&](const auto& entry) { return entry.id == providerID; });
    // An unknown id is refused before any state is written, so the settings gain no entry for it.
    if (row == catalogue.end()) throw sonatra::SonatraProviderError::unsupportedProvider(sonatra::SecretRedactor::redact(providerID));
    // A copy, because the base URL may be replaced below and the catalogue is shared.
    keelbase::TranscriptionProviderDescriptor descriptor = *row;
    // The check goes where the requests go: to the endpoint the user set, else the catalogue's.
    if (auto* cloud = std::get_if<keelbase::CloudTranscriptionProviderDescriptor>(&descriptor.backend.value))
        cloud->baseURL = seams_.settings().resolvedBatchBaseURL(descriptor);

    setTranscriptionProviderValidationState(providerID, keelbase::AIProviderValidationState::validating());
    const base::LivenessWatch alive = liveness_.watch();
    std::shared_ptr<const sonatra::SonatraCredentialStore> credentials;
    // Holds the failure past the catch block, so that the failed state can be recorded first and
    // the masked error thrown after it. The throw happens even when this object has gone; the
    // state is then skipped.
    std::exception_ptr unread;
    try {
        auto reading = known_.readForRequest(bridge::transcriptionProviderRequestReferences(descriptor));
        credentials = co_await std::move(reading);
    } catch (...) {
        unread = std::current_exception();
    }
    if (unread) {
        if (alive)
            setTranscriptionProviderValidationState(
                providerID, keelbase::AIProviderValidationState::failed(bridge::maskedFailureMessage(unread), seams_.scheduler->now()));
        bridge::rethrowMasked(unread);
    }
    if (!alive) co_return;
    const sonatra::CloudTranscriptionValidationClient client(credentials, seams_.httpClient());
    // Read after the wait, so a model chosen while the credentials were being fetched is the one
    // that gets checked.
    const std::optional<std::string> modelID = seams_.settings().resolvedBatchModelID(descriptor);
    // `client` lives in the coroutine's frame and so outlasts the check awaited here.
    auto validating = client.validate(descriptor, providerID, modelID, seams_.scheduler->now());
    const keelbase::AIProviderValidationState state = co_await std::move(validating);
    if (!alive) co_return;
    setTranscriptionProviderValidationState(providerID, bridge::maskedValidationState(state));
    if (state.is<keelbase::AIProviderValidationState::Failed>()) throw sonatra::SonatraProviderError::invalidResponse();
}

}  // namespace mirelunefeature
