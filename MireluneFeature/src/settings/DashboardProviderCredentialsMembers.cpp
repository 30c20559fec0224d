/*
 * Ties the dashboard model to the object that looks after provider credentials.
 * makeProviderCredentials hands that object callbacks into the model and relays its change signal
 * as the model's own, so listeners of the model hear of credential changes too. The macro lists
 * then forward the listed properties and members to providerCredentials_, which must be set before
 * a forwarded call is made.
 */
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include "settings/DashboardProviderCredentials.h"

#include <sonatra/runtime/KeychainSonatraCredentialStore.h>
#include <sonatra/transport/SonatraHTTPClient.h>

namespace mirelunefeature {

std::unique_ptr<DashboardProviderCredentials> MireluneDashboardModel::makeProviderCredentials() {
    // The callbacks hold the bare `this` and the address of scheduler_, so the object built here
    // must not be used after the model is gone.
    DashboardProviderCredentials::Seams seams;
    seams.store = sonatraCredentialStore_;
    seams.scheduler = &scheduler_;
    // Settings are fetched by a call at each use, so a change made after construction is seen.
    seams.settings = [this] { return sonatraSettings(); };
    seams.setSettings = [this](keelbase::SonatraSettings settings) { set_sonatraSettings(std::move(settings)); };
    seams.httpClient = [this] { return sonatraHTTPClient(); };
    seams.log = [this](std::vector<std::string> lines) { appendLiveEventLines(lines); };
    auto credentials = std::make_unique<DashboardProviderCredentials>(std::move(seams));
    connect(credentials.get(), &DashboardProviderCredentials::changed, this, &MireluneDashboardModel::changed);
    return credentials;
}

#define MIRELUNE_DASHBOARD_PROVIDER_CREDENTIALS_PROPERTY(kind, type, name, initial) \
    MIRELUNE_FORWARDED_PROPERTY(MireluneDashboardModel, providerCredentials_, type, name)
MIRELUNE_PROVIDER_CREDENTIALS_PROPERTIES(MIRELUNE_DASHBOARD_PROVIDER_CREDENTIALS_PROPERTY)
#undef MIRELUNE_DASHBOARD_PROVIDER_CREDENTIALS_PROPERTY

#define MIRELUNE_DASHBOARD_PROVIDER_CREDENTIALS_MEMBER(result, name, parameters, arguments, qualifier) \
    MIRELUNE_FORWARDED_MEMBER(MireluneDashboardModel, providerCredentials_, result, name, parameters, arguments, qualifier)
MIRELUNE_PROVIDER_CREDENTIALS_MEMBERS(MIRELUNE_DASHBOARD_PROVIDER_CREDENTIALS_MEMBER)
#undef MIRELUNE_DASHBOARD_PROVIDER_CREDENTIALS_MEMBER

QCoro::Task<std::shared_ptr<const sonatra::SonatraCredentialStore>> MireluneDashboardModel::readRequestCredentials(
    std::vector<std::string> references) {
    return providerCredentials_->requestCredentials(std::move(references));
}

}  // namespace mirelunefeature
