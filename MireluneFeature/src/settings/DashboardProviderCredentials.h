#pragma once

#include <keelbase/providers/AIModelReference.h>
#include <keelbase/providers/AIProviderModelDiscoveryDebugResult.h>
#include <keelbase/providers/AIProviderValidationState.h>

#include "settings/KnownCredentials.h"

#include <sonatrasettings/StoredCredentialState.h>

#include <base/LivenessToken.h>
#include <platform/AsyncKeychain.h>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Scheduler;
}
namespace sonatra {
class KeychainSonatraCredentialStore;
class SonatraCredentialStore;
}

namespace mirelunefeature {

class MireluneDashboardModel;

// The settings pages' provider secrets and checks: speech provider credentials kept trimmed
// under "provider.<id>.<suffix>" (a field credential's older reference read second and removed by
// the next save) with the provider check, and language-model provider secrets by configuration
// id with the model lists, the debugger's traced listing and the chat check. Every outcome lands
// in the dashboard's sonatraSettings, read and written through it, and the requests go through
// its HTTP client; this object keeps the keychain it writes and how an outcome is recorded. Every
// keychain call runs on the keychain's own thread (AsyncKeychain), so a keyring that prompts never
// stops the event loop: saves and removals are awaited and their failure thrown once it comes;
// the pages' synchronous reads answer from what is known (KnownCredentials), which lands as a
// change of storedCredentialReads; a check or a model list awaits a fresh read of the secrets it
// sends. A check or a save still running when this object has gone records nothing. Owned by the
// dashboard, which outlives it. Main thread.
class DashboardProviderCredentials final {
public:
    struct Seams {
        std::shared_ptr<sonatra::KeychainSonatraCredentialStore> store;  // shared with the providers of a request
        platform::Scheduler* scheduler = nullptr;                        // the time of a check's outcome
    };

    DashboardProviderCredentials(MireluneDashboardModel& dashboard, Seams seams);
    DashboardProviderCredentials(const DashboardProviderCredentials&) = delete;
    DashboardProviderCredentials& operator=(const DashboardProviderCredentials&) = delete;

    QCoro::Task<void> saveTranscriptionProviderAPIKey(std::string key, std::string providerID);
    QCoro::Task<void> deleteTranscriptionProviderAPIKey(std::string providerID);
    QCoro::Task<void> saveTranscriptionProviderCredential(std::string value, std::string providerID, std::string suffix);
    QCoro::Task<void> deleteTranscriptionProviderCredential(std::string providerID, std::string suffix);
    bool hasStoredTranscriptionProviderCredential(const std::string& providerID, const std::string& suffix) const;
    std::optional<std::string> storedTranscriptionProviderCredential(const std::string& providerID, const std::string& suffix) const;
    sonatrasettings::StoredCredentialState transcriptionProviderCredentialState(const std::string& providerID, const std::string& suffix) const;
    QCoro::Task<void> validateTranscriptionProvider(std::string providerID);

    bool hasStoredAIProviderAPIKey(const std::string& configurationID) const;
    std::optional<std::string> storedAIProviderAPIKey(const std::string& configurationID) const;
    sonatrasettings::StoredCredentialState aiProviderAPIKeyState(const std::string& configurationID) const;
    QCoro::Task<void> saveAIProviderAPIKey(std::string key, std::string configurationID);
    QCoro::Task<void> deleteAIProviderAPIKey(std::string configurationID);
    QCoro::Task<std::string> saveAIProviderCustomHeaderSecret(std::string value, std::string configurationID, std::string headerID);
    QCoro::Task<void> deleteAIProviderCustomHeaderSecret(std::string configurationID, std::string headerID);
    QCoro::Task<void> refreshAIProviderModelsOfProvider(std::string providerID);
    QCoro::Task<void> refreshAIProviderModels(std::string configurationID);
    QCoro::Task<keelbase::AIProviderModelDiscoveryDebugResult> debugAIProviderModelDiscovery(std::string configurationID);
    QCoro::Task<void> validateAIProviderOfProvider(std::string providerID);
    QCoro::Task<void> validateAIProvider(std::string configurationID);

    // The references read afresh on the keychain's thread, in a store of their own for one
    // request (bridge::RequestCredentialsReader); a keychain failure is thrown.
    QCoro::Task<std::shared_ptr<const sonatra::SonatraCredentialStore>> requestCredentials(std::vector<std::string> references);

private:
    void setTranscriptionProviderValidationState(const std::string& providerID, keelbase::AIProviderValidationState state);
    // Sets the configuration's lastValidation (and, with models, its list and first selection) in
    // the settings of now; answers false when no configuration has that id any more.
    bool recordAIProviderOutcome(const std::string& configurationID, keelbase::AIProviderValidationState state,
                                 const std::vector<keelbase::AIModelReference>* models = nullptr);

    // Stores the trimmed value under `reference` on the keychain's thread, or removes the item
    // when nothing is left of it; answers whether a value was written.
    QCoro::Task<bool> storeTrimmed(std::string value, std::string reference);
    // What the pages are told of an entry: known once present or absent.
    static sonatrasettings::StoredCredentialState stateOf(const KnownCredentials::Entry& entry);
    // The speech credential as the pages see it: the first of its references that holds a value
    // not blank, trimmed; reading or unreadable while one asked before it is.
    KnownCredentials::Entry transcriptionEntry(const std::string& providerID, const std::string& suffix) const;

    MireluneDashboardModel& dashboard_;
    Seams seams_;
    platform::AsyncKeychain keychain_;
    KnownCredentials known_;
    // Watched by the checks, which may outlive this object.
    base::LivenessToken liveness_;
};

}  // namespace mirelunefeature
