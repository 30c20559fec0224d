/*
 * Stores provider API keys and header secrets, and uses them to list a provider's models or
 * validate it, writing the outcome into the settings. The methods that take a provider id first
 * turn it into a configuration id and then call their counterpart for configurations. Those that
 * record an outcome after suspending take a liveness watch beforehand and touch the object
 * afterwards only if it still exists. Failure texts are masked before they are stored or thrown
 * on.
 */
#include "settings/DashboardProviderCredentials.h"

#include <mirelunefeature/settings/ProviderCredentials.h>
#include <mirelunefeature/settings/SecretMasking.h>

#include <keelbase/settings/SonatraDefaults.h>
#include <sonatra/llm/AIProviderRequestBuilder.h>
#include <sonatra/llm/AIProviderValidationClient.h>
#include <sonatra/llm/URLSessionAIModelDiscoveryClient.h>
#include <sonatra/llm/URLSessionChatCompletionClient.h>
#include <sonatra/runtime/SonatraCredentialStore.h>
#include <sonatra/runtime/SecretRedactor.h>
#include <sonatra/runtime/SonatraProviderError.h>
#include <sonatra/transport/SonatraHTTPClient.h>

#include <base/Text.h>
#include <platform/Scheduler.h>

#include <algorithm>

namespace mirelunefeature {

namespace {

using State = keelbase::AIProviderValidationState;

std::string apiKeyReference(std::string_view configurationID) {
    return sonatra::AIProviderRequestBuilder::credentialReference(configurationID, bridge::apiKeySuffix);
}

// The configuration with exactly this id and its built-in template; throws unsupportedProvider
// carrying the id when either is missing.
keelbase::ResolvedAIProvider configurationWithTemplate(const keelbase::SonatraSettings& settings, const std::string& configurationID) {
    const auto& configurations = settings.aiProviderConfigurations;
    const auto found = std::find_if(configurations.begin(), configurations.end(), [&](const auto& c) { return c.id == configurationID; });
    if (found != configurations.end())
        for (const keelbase::AIProviderDescriptor& descriptor : keelbase::SonatraDefaults::aiProviderDescriptors())
            if (descriptor.id == found->providerID) return {descriptor, *found};
    throw sonatra::SonatraProviderError::unsupportedProvider(sonatra::SecretRedactor::redact(configurationID));
}

// One listing of the provider's models by `discover`, its secrets read afresh for the request.
template <class Result>
QCoro::Task<Result> discoverModels(DashboardProviderCredentials& credentials, std::shared_ptr<sonatra::SonatraHTTPClient> session,
                                   keelbase::ResolvedAIProvider provider,
                                   QCoro::Task<Result> (sonatra::URLSessionAIModelDiscoveryClient::*discover)(
                                       const keelbase::AIProviderDescriptor&, const keelbase::AIProviderConfiguration&)) {
    auto reading = credentials.requestCredentials(bridge::aiProviderRequestReferences(provider.configuration));
    const std::shared_ptr<const sonatra::SonatraCredentialStore> store = co_await std::move(reading);
    // The client is given the objects, not the shared pointers; the coroutine's own pointers keep
    // both alive until the listing ends.
    sonatra::URLSessionAIModelDiscoveryClient client(*session, *store);
    // discover picks the plain or the traced listing, so both read their credentials in the same
    // way.
    auto discovering = (client.*discover)(provider.descriptor, provider.configuration);
    co_return co_await std::move(discovering);
}

// Turns a provider reference into the id of the configuration found for it, since the methods that
// carry on from here expect a configuration id.
std::string configurationIDForReference(const keelbase::SonatraSettings& settings, const std::string& reference) {
    const auto found = keelbase::configuration(settings.aiProviderConfigurations, reference);
    if (!found) throw sonatra::SonatraProviderError::unsupportedProvider(sonatra::SecretRedactor::redact(reference));
    return found->id;
}

}  // namespace

// Works on a copy of the current settings and writes it back whole. Most callers arrive after an
// await, so reading the settings now keeps what changed in the meantime. False means that no
// configuration has this id, and nothing is written. A null models leaves the discovered list
// alone; an empty one clears it.
bool DashboardProviderCredentials::recordAIProviderOutcome(const std::string& configurationID, keelbase::AIProviderValidationState state,
                                                           const std::vector<keelbase::AIModelReference>* models) {
    keelbase::SonatraSettings settings = seams_.settings();
    auto& configurations = settings.aiProviderConfigurations;
    const auto found = std::find_if(configurations.begin(), configurations.end(), [&](const auto& c) { return c.id == configurationID; });
    if (found == configurations.end()) return false;
    found->lastValidation = std::move(state);
    if (models) {
        found->discoveredModels = *models;
        // A choice already made stays, even when the new list lacks it. With none made, a list of
        // a and b selects a, and an empty list selects nothing.
        if (!found->selectedModelID && !models->empty()) found->selectedModelID = models->front().id;
    }
    seams_.setSettings(std::move(settings));
    return true;
}

bool DashboardProviderCredentials::hasStoredAIProviderAPIKey(const std::string& configurationID) const {
    const auto key = storedAIProviderAPIKey(configurationID);
    // A key of blanks alone counts as no key.
    return key && !base::trimmed(*key).empty();
}

// The key comes back as known_ holds it, untrimmed; an entry of another kind than present gives
// nullopt.
std::optional<std::string> DashboardProviderCredentials::storedAIProviderAPIKey(const std::string& configurationID) const {
    KnownCredentials::Entry entry = known_.entry(apiKeyReference(configurationID));
    if (entry.kind != KnownCredentials::Entry::Kind::present) return std::nullopt;
    return std::move(entry.value);
}

sonatrasettings::StoredCredentialState DashboardProviderCredentials::aiProviderAPIKeyState(const std::string& configurationID) const {
    return stateOf(known_.entry(apiKeyReference(configurationID)));
}

QCoro::Task<std::shared_ptr<const sonatra::SonatraCredentialStore>> DashboardProviderCredentials::requestCredentials(
    std::vector<std::string> references) {
    return known_.readForRequest(std::move(references));
}

QCoro::Task<void> DashboardProviderCredentials::saveAIProviderAPIKey(std::string key, std::string configurationID) {
    // Taken before the first suspension: the object may be destroyed while the write is awaited,
    // and seams_ must not be touched then.
    const base::LivenessWatch alive = liveness_.watch();
    QCoro::Task<bool> saving = storeTrimmed(std::move(key), apiKeyReference(configurationID));
    const bool written = co_await std::move(saving);
    // A new key makes the earlier validation result worthless, so after a write the provider goes
    // back to not validated. A false from the storing step is recorded as not configured.
    if (alive) recordAIProviderOutcome(configurationID, written ? State::notValidated() : State::notConfigured());
}

QCoro::Task<void> DashboardProviderCredentials::deleteAIProviderAPIKey(std::string configurationID) {
    // An empty key stands for deletion, so saving and deleting share the storing and the
    // recording.
    auto savingAIProviderAPIKey = saveAIProviderAPIKey("", std::move(configurationID));
    co_await std::move(savingAIProviderAPIKey);
}

QCoro::Task<std::string> DashboardProviderCredentials::saveAIProviderCustomHeaderSecret(std::string value, std::string configurationID,
                                                                                        std::string headerID) {
    std::string reference = bridge::customHeaderSecretReference(configurationID, headerID);
    const base::LivenessWatch alive = liveness_.watch();
    QCoro::Task<bool> saving = storeTrimmed(std::move(value), reference);
    co_await std::move(saving);
    // Unlike an API key, a header secret that is removed also leaves the provider at not
    // validated, not at not configured.
    if (alive) recordAIProviderOutcome(configurationID, State::notValidated());
    // The reference is a local, so it can be returned even when the object has gone.
    co_return reference;
}

QCoro::Task<void> DashboardProviderCredentials::deleteAIProviderCustomHeaderSecret(std::string configurationID, std::string headerID) {
    auto savingAIProviderCustomHeaderSecret = saveAIProviderCustomHeaderSecret("", std::move(configurationID), std::move(headerID));
    co_await std::move(savingAIProviderCustomHeaderSecret);
}

QCoro::Task<void> DashboardProviderCredentials::refreshAIProviderModelsOfProvider(std::string providerID) {
    auto refreshingAIProviderModels = refreshAIProviderModels(configurationIDForReference(seams_.settings(), providerID));
    co_await std::move(refreshingAIProviderModels);
}

QCoro::Task<void> DashboardProviderCredentials::refreshAIProviderModels(std::string configurationID) {
    // Throws for an unknown configuration before a request starts or an outcome is recorded.
    const keelbase::ResolvedAIProvider provider = configurationWithTemplate(seams_.settings(), configurationID);
    const base::LivenessWatch alive = liveness_.watch();
    std::vector<keelbase::AIModelReference> models;
    std::exception_ptr failure;
    try {
        auto discovering = discoverModels(*this, seams_.httpClient(), provider, &sonatra::URLSessionAIModelDiscoveryClient::discoverModels);
        models = co_await std::move(discovering);
    } catch (...) {
        failure = std::current_exception();
    }
    // The failure is recorded first, then thrown on to the caller. No models are passed along, so
    // the list from an earlier run stays.
    if (failure) {
        if (alive)
            recordAIProviderOutcome(configurationID, State::failed(bridge::maskedFailureMessage(failure), seams_.scheduler->now()));
        bridge::rethrowMasked(failure);
    }
    if (alive) recordAIProviderOutcome(configurationID, State::ready(seams_.scheduler->now()), &models);
}

// Runs the traced listing and returns its exchange. An error the trace reports in errorMessage is
// recorded as the outcome; an exception is masked and thrown on without one being recorded.
QCoro::Task<keelbase::AIProviderModelDiscoveryDebugResult> DashboardProviderCredentials::debugAIProviderModelDiscovery(std::string configurationID) {
    const keelbase::ResolvedAIProvider provider = configurationWithTemplate(seams_.settings(), configurationID);
    const base::LivenessWatch alive = liveness_.watch();
    keelbase::AIProviderModelDiscoveryDebugResult result;
    try {
        auto discovering =
            discoverModels(*this, seams_.httpClient(), provider, &sonatra::URLSessionAIModelDiscoveryClient::discoverModelsWithDebugTrace);
        result = co_await std::move(discovering);
    } catch (...) {
        bridge::rethrowMasked(std::current_exception());
    }
    // The trace goes to the debugger window as it is, with its secrets masked.
    const auto mask = [](std::optional<std::string>& text) {
        if (text) text = sonatra::SecretRedactor::redact(*text);
    };
    result.exchange.requestHeaders = sonatra::SecretRedactor::redact(result.exchange.requestHeaders);
    mask(result.exchange.requestBody);
    mask(result.exchange.responseHeaders);
    mask(result.exchange.responseBody);
    mask(result.errorMessage);
    // The caller still gets the trace when the object has gone; just the recording is dropped.
    if (!alive) co_return result;
    // The message was masked above, so the settings receive the masked text.
    if (result.errorMessage) recordAIProviderOutcome(configurationID, State::failed(*result.errorMessage, seams_.scheduler->now()));
    else recordAIProviderOutcome(configurationID, State::ready(seams_.scheduler->now()), &result.models);
    co_return result;
}

QCoro::Task<void> DashboardProviderCredentials::validateAIProviderOfProvider(std::string providerID) {
    auto validatingAIProvider = validateAIProvider(configurationIDForReference(seams_.settings(), providerID));
    co_await std::move(validatingAIProvider);
}

QCoro::Task<void> DashboardProviderCredentials::validateAIProvider(std::string configurationID) {
    const auto resolved = keelbase::resolveAIProvider(seams_.settings().aiProviderConfigurations, configurationID);
    if (!resolved) throw sonatra::SonatraProviderError::unsupportedProvider(sonatra::SecretRedactor::redact(configurationID));
    // Outcomes go under the id of the resolved configuration rather than under the argument,
    // because recordAIProviderOutcome matches ids exactly.
    const std::string id = resolved->configuration.id;
    // Shows validating while the request runs. Both ways out below replace it, as long as the
    // object lives.
    recordAIProviderOutcome(id, State::validating());

    // Fetched before the first await, as seams_ goes with the object.
    const std::shared_ptr<sonatra::SonatraHTTPClient> session = seams_.httpClient();
    const base::LivenessWatch alive = liveness_.watch();
    State state;
    std::exception_ptr failure;
    try {
        auto reading = requestCredentials(bridge::aiProviderRequestReferences(resolved->configuration));
        const std::shared_ptr<const sonatra::SonatraCredentialStore> store = co_await std::move(reading);
        sonatra::URLSessionChatCompletionClient chat(*session, *store);
        // chat is declared before the client that works through it, and so is destroyed after it.
        sonatra::AIProviderValidationClient client(chat);
        auto validating = client.validate(resolved->descriptor, resolved->configuration);
        state = co_await std::move(validating);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        // The returned state is masked before it is stored, as a thrown failure is further down.
        if (alive) recordAIProviderOutcome(id, bridge::maskedValidationState(std::move(state)));
        co_return;
    }
    if (alive) recordAIProviderOutcome(id, State::failed(bridge::maskedFailureMessage(failure), seams_.scheduler->now()));
    bridge::rethrowMasked(failure);
}

}  // namespace mirelunefeature
