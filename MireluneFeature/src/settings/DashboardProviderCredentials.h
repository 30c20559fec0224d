#pragma once

#include <mirelunefeature/dashboard/DashboardProperties.h>
#include <mirelunefeature/dashboard/Observed.h>
#include <mirelunefeature/settings/DashboardProviderCredentialsProperties.h>

#include <keelbase/providers/AIModelReference.h>
#include <keelbase/providers/AIProviderModelDiscoveryDebugResult.h>
#include <keelbase/providers/AIProviderValidationState.h>
#include <keelbase/settings/SonatraSettings.h>

#include "settings/KnownCredentials.h"

#include <sonatrasettings/StoredCredentialState.h>

#include <base/LivenessToken.h>
#include <platform/AsyncKeychain.h>

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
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
class SonatraHTTPClient;
}  // namespace sonatra

namespace mirelunefeature {

// The settings pages' provider secrets and checks: speech provider credentials kept trimmed
// under "provider.<id>.<suffix>" (a field credential's older reference read second and removed by
// the next save) with the provider check, and language-model provider secrets by configuration
// id with the model lists, the debugger's traced listing and the chat check. Every outcome lands
// in the settings, read and written through its seams, and the requests go through the client
// its seam gives; it keeps the keychain it writes, how an outcome is recorded and the count of
// keychain reads landed, which it signals and the dashboard re-exposes. Every keychain call runs
// on the keychain's own thread (AsyncKeychain), so a keyring that prompts never stops the event loop: saves and removals are awaited and their failure thrown once it comes;
// the pages' synchronous reads answer from what is known (KnownCredentials), which lands as a
// change of storedCredentialReads; a check or a model list awaits a fresh read of the secrets it
// sends. A check or a save still running when this object has gone records nothing. Main thread.
class DashboardProviderCredentials final : public QObject {
    Q_OBJECT

public:
    struct Seams {
        std::shared_ptr<sonatra::KeychainSonatraCredentialStore> store;  // shared with the providers of a request
        platform::Scheduler* scheduler = nullptr;                        // the time of a check's outcome
        // The settings of now, where the outcomes land, and their assignment.
        std::function<keelbase::SonatraSettings()> settings;
        std::function<void(keelbase::SonatraSettings)> setSettings;
        std::function<std::shared_ptr<sonatra::SonatraHTTPClient>()> httpClient;
        std::function<void(std::vector<std::string> lines)> log;
    };

    explicit DashboardProviderCredentials(Seams seams);
    DashboardProviderCredentials(const DashboardProviderCredentials&) = delete;
    DashboardProviderCredentials& operator=(const DashboardProviderCredentials&) = delete;

    MIRELUNE_PROVIDER_CREDENTIALS_PROPERTIES(MIRELUNE_OBSERVED_ACCESSORS)
    MIRELUNE_PROVIDER_CREDENTIALS_MEMBERS(MIRELUNE_MEMBER_DECLARATION)

    // The references read afresh on the keychain's thread, in a store of their own for one
    // request (bridge::RequestCredentialsReader); a keychain failure is thrown.
    QCoro::Task<std::shared_ptr<const sonatra::SonatraCredentialStore>> requestCredentials(std::vector<std::string> references);

Q_SIGNALS:
    void changed(mirelunefeature::DashboardProperty property);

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

    Seams seams_;
    MIRELUNE_PROVIDER_CREDENTIALS_PROPERTIES(MIRELUNE_OBSERVED_FIELD)
    platform::AsyncKeychain keychain_;
    KnownCredentials known_;
    // Watched by the checks, which may outlive this object.
    base::LivenessToken liveness_;
};

}  // namespace mirelunefeature
