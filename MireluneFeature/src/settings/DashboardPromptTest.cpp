/*
 * Runs a single prompt over the given text and returns the model's answer. The provider and model
 * are settled first, then the credentials for that provider are read, and only then is the request
 * made. Failures of the read or the request pass through masking before they reach the caller.
 */
#include <mirelunefeature/dashboard/MireluneDashboardModel.h>

#include <mirelunefeature/settings/ProviderCredentials.h>
#include <mirelunefeature/settings/SecretMasking.h>

#include "settings/DashboardProviderCredentials.h"

#include <keelbase/settings/SonatraDefaults.h>
#include <sonatra/llm/URLSessionChatCompletionClient.h>
#include <sonatra/runtime/PromptPostProcessor.h>
#include <sonatra/runtime/SonatraProviderError.h>
#include <sonatra/runtime/TranscriptCleanupEngine.h>
#include <sonatra/transport/SonatraHTTPClient.h>

namespace mirelunefeature {

QCoro::Task<std::string> MireluneDashboardModel::testPrompt(keelbase::TranscriptionPrompt prompt, std::string input) {
    // A copy, so settings changed while the request runs do not affect it, and the fallback
    // reference below stays valid.
    const keelbase::SonatraSettings settings = sonatraSettings();
    const auto& fallback = settings.defaultPromptModel;
    // Provider and model fall back separately: a prompt that overrides only the provider with "a",
    // beside a default of model "m" at "b", asks "a" for "m".
    const std::optional<std::string> providerReference = prompt.providerOverrideID ? prompt.providerOverrideID
                                                         : fallback                ? std::optional(fallback->providerID)
                                                                                   : std::nullopt;
    const std::optional<std::string> modelID = prompt.modelOverrideID ? prompt.modelOverrideID
                                               : fallback             ? std::optional(fallback->id)
                                                                      : std::nullopt;
    if (!providerReference || !modelID) throw sonatra::SonatraProviderError::missingModel();
    const auto resolved = keelbase::resolveAIProvider(settings.aiProviderConfigurations, *providerReference);
    // A reference that matches no provider gives the same error as a missing choice.
    if (!resolved) throw sonatra::SonatraProviderError::missingModel();
    keelbase::AIProviderConfiguration configuration = resolved->configuration;
    // Set on the local copy only; the stored configuration keeps its own selection.
    configuration.selectedModelID = modelID;

    // The chat client is built from references to the session and the store, so both shared
    // pointers stay in scope until the answer is in.
    const std::shared_ptr<sonatra::SonatraHTTPClient> session = sonatraHTTPClient();
    std::optional<keelbase::PromptPostProcessResult> result;
    try {
        // The references are taken from the configuration here, before it is moved into the
        // processor below.
        auto reading = providerCredentials_->requestCredentials(bridge::aiProviderRequestReferences(configuration));
        const std::shared_ptr<const sonatra::SonatraCredentialStore> store = co_await std::move(reading);
        sonatra::URLSessionChatCompletionClient chat(*session, *store);
        sonatra::PromptPostProcessor processor(chat);
        auto processing = processor.process(std::move(input), std::move(prompt), resolved->descriptor, std::move(configuration), modelID);
        result = co_await std::move(processing);
    } catch (...) {
        bridge::rethrowMasked(std::current_exception());
    }
    // The processor can finish without throwing and still give no result, so that case gets its
    // own error.
    if (!result) throw sonatra::SonatraProviderError::unsupportedProvider("Failed to get result from LLM.");
    // Conversion is applied to the finished answer; the mode "none" returns the text unchanged.
    if (settings.openccMode != "none") co_return sonatra::TranscriptCleanupEngine::convertChinese(result->text, settings.openccMode);
    co_return result->text;
}

}  // namespace mirelunefeature
