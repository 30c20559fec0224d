/*
 * Decides whether and how a provider accepts a language, and connects the chosen language to the
 * stored settings. The free function resolves the capability from the provider, the transport and
 * the model in use; the picker model asks it again on each call, so its answers follow the current
 * settings.
 */
#include <sonatrasettings/providers/TranscriptionProviderLanguagePickerModel.h>

#include <sonatrasettings/SonatraSettingsModelProtocol.h>

#include <keelbase/languages/ASRLanguageCapabilityResolver.h>

namespace sonatrasettings {

using keelbase::ASRLanguageInputCapability;

ASRLanguageInputCapability languageCapability(const keelbase::TranscriptionProviderDescriptor& provider,
                                              const keelbase::SonatraSettings& settings) {
    const bool realtime = settings.isRealtimeEnabled(provider.id, provider.supportsRealtime);
    std::optional<std::string> modelID;
    // A local provider is judged by its own model id whether realtime is on or off. Any other
    // takes the model resolved for the current mode: with realtime on, the realtime model together
    // with the realtime transport.
    if (const auto* local = provider.backend.localModel())
        modelID = local->id;
    else
        modelID = realtime ? settings.resolvedRealtimeModelID(provider) : settings.resolvedBatchModelID(provider);
    return keelbase::ASRLanguageCapabilityResolver::capability(
        provider, realtime ? keelbase::ASRTranscriptionTransport::realtime : keelbase::ASRTranscriptionTransport::batch, modelID);
}

// Keeps a reference to the settings model, which must outlive this object.
TranscriptionProviderLanguagePickerModel::TranscriptionProviderLanguagePickerModel(keelbase::TranscriptionProviderDescriptor provider,
                                                                                   SonatraSettingsModelProtocol& model,
                                                                                   std::function<void()> onConfigurationChanged)
    : provider_(std::move(provider)), model_(model), onConfigurationChanged_(std::move(onConfigurationChanged)) {}

ASRLanguageInputCapability TranscriptionProviderLanguagePickerModel::languageCapability() const {
    return sonatrasettings::languageCapability(provider_, model_.sonatraSettings());
}

bool TranscriptionProviderLanguagePickerModel::isShown() const {
    const auto capability = languageCapability();
    return !std::holds_alternative<ASRLanguageInputCapability::Unavailable>(capability.value) &&
           !std::holds_alternative<ASRLanguageInputCapability::NoLanguageInput>(capability.value);
}

// Both closures capture this, so the picker model must stay alive and in place while the binding
// is used. The setter changes a copy of the settings, stores it and only then reports the change,
// so the callback reads the new selection.
platform::ui::Binding<keelbase::ASRLanguageSelection> TranscriptionProviderLanguagePickerModel::languageSelectionBinding() const {
    return {[this] { return model_.sonatraSettings().configuration(provider_).languageSelection; },
            [this](const keelbase::ASRLanguageSelection& selection) {
                auto settings = model_.sonatraSettings();
                settings.updateConfiguration(provider_.id, [&](auto& configuration) { configuration.languageSelection = selection; });
                model_.setSonatraSettings(settings);
                if (onConfigurationChanged_) onConfigurationChanged_();
            }};
}

}  // namespace sonatrasettings
