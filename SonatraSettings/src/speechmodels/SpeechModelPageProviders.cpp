/*
 * Answers what a page of transcription providers asks about its rows: whether a provider is ready,
 * what state a local model is in, which message to show for it and what its configuration view
 * needs. Answers are looked up on each call in the model, the container state and the procedure,
 * and are not cached here. The procedure is built over the same model, state and catalogue, so
 * both work from the same sources.
 */
#include <sonatrasettings/speechmodels/SpeechModelPageProviders.h>

#include <sonatrasettings/SonatraSettingsContainerState.h>
#include <sonatrasettings/SonatraSettingsModelProtocol.h>
#include <sonatrasettings/speechmodels/LocalModelMemoryWarningCoordinator.h>

#include <keelbase/settings/SonatraDefaults.h>

#include <algorithm>

namespace sonatrasettings {

// procedure_ is built from the members, because the `state` and `catalogue` parameters have
// already been moved from. Members are initialised in the order of their declaration, so the ones
// it uses must be declared before it.
SpeechModelPageProviders::SpeechModelPageProviders(TranscriptionProviderProcedure::Variant variant, SonatraSettingsModelProtocol& model,
                                                   std::shared_ptr<SonatraSettingsContainerState> state,
                                                   std::shared_ptr<const Catalogue> catalogue)
    : model_(model),
      state_(std::move(state)),
      catalogue_(std::move(catalogue)),
      coordinator_(std::make_shared<LocalModelMemoryWarningCoordinator>()),
      procedure_(variant, model_, catalogue_, state_, coordinator_, &fields_) {}

// The list is built on the first call, and every later call returns the same shared, read-only
// one.
std::shared_ptr<const SpeechModelPageProviders::Catalogue> SpeechModelPageProviders::builtInCatalogue() {
    static const auto catalogue = std::make_shared<const Catalogue>(keelbase::SonatraDefaults::transcriptionProviders());
    return catalogue;
}

std::optional<keelbase::LocalTranscriptionModelState> SpeechModelPageProviders::localModelState(const Descriptor& provider) const {
    const auto* local = provider.backend.localModel();
    if (!local) return std::nullopt;
    const auto& states = model_.localTranscriptionModelStates();
    const auto found = states.find(local->id);
    // A local model without an entry gives nullopt, just as a provider without a local model does,
    // so the result does not tell the two apart.
    return found == states.end() ? std::nullopt : std::optional(found->second);
}

bool SpeechModelPageProviders::isProviderReady(const std::string& providerID) const {
    return std::holds_alternative<keelbase::AIProviderValidationState::Ready>(procedure_.transcriptionProviderValidationState(providerID).value);
}

int SpeechModelPageProviders::verifiedCloudCount() const {
    // Both conditions must hold, so a provider that is ready but has no cloud backend is not
    // counted.
    return static_cast<int>(std::count_if(catalogue_->begin(), catalogue_->end(),
                                          [this](const Descriptor& row) { return row.backend.cloudProvider() && isProviderReady(row.id); }));
}

std::optional<std::string> SpeechModelPageProviders::localModelStatusMessage(const Descriptor& provider) const {
    const auto* local = provider.backend.localModel();
    if (!local) return std::nullopt;
    const auto state = localModelState(provider);
    // While a download or extraction runs there is no message, even if one is still stored for the
    // model. Otherwise a stored status message comes before the model's last error.
    if (state && (state->isDownloading || state->isExtracting)) return std::nullopt;
    const auto& messages = state_->localModelStatusMessages();
    const auto found = messages.find(local->id);
    if (found != messages.end()) return found->second;
    // What the program found of the model itself (a file found damaged and removed, say),
    // wherever that happened, for as long as the dashboard keeps it.
    return state ? state->lastError : std::nullopt;
}

ConfigurationContentSpec SpeechModelPageProviders::configurationContent(const Descriptor& provider, bool suppressInlineStatusMessage) const {
    // The callbacks hold their own copies of the procedure and the id, so they do not depend on
    // `provider` after this call. The validation state and the comparison with the transient id
    // are evaluated now, so a later change needs a new spec.
    const auto procedure = procedure_;
    return {provider,
            [procedure, id = provider.id] { procedure.persistDraftTranscriptionCredentials(id); },
            [procedure, id = provider.id] { procedure.validateTranscriptionProvider(id); },
            [procedure, id = provider.id] { procedure.markCloudProviderConfigurationChanged(id); },
            procedure.transcriptionProviderValidationState(provider.id),
            fields_.transientVerifiedProviderID() == provider.id,
            suppressInlineStatusMessage};
}

}  // namespace sonatrasettings
