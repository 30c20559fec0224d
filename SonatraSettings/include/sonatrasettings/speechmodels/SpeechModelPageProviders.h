#pragma once

#include <sonatrasettings/speechmodels/SpeechModelRowSpecs.h>
#include <sonatrasettings/speechmodels/TranscriptionModelsCatalogue.h>
#include <sonatrasettings/speechmodels/TranscriptionProviderPageFields.h>
#include <sonatrasettings/speechmodels/TranscriptionProviderProcedure.h>

#include <keelbase/models/LocalTranscriptionModelState.h>

#include <memory>
#include <optional>
#include <string>

namespace sonatrasettings {

class LocalModelMemoryWarningCoordinator;
class SonatraSettingsContainerState;
class SonatraSettingsModelProtocol;

// The provider side both speech model pages hold: the settings model, the container state and
// the catalogue they read, the fields the provider routines write, the memory warning
// coordinator and the routines themselves, with the readings of one provider both pages make.
// Main thread.
class SpeechModelPageProviders {
public:
    using Descriptor = keelbase::TranscriptionProviderDescriptor;
    using Catalogue = TranscriptionModelsCatalogue::Catalogue;

    SpeechModelPageProviders(TranscriptionProviderProcedure::Variant variant, SonatraSettingsModelProtocol& model,
                             std::shared_ptr<SonatraSettingsContainerState> state, std::shared_ptr<const Catalogue> catalogue);
    SpeechModelPageProviders(const SpeechModelPageProviders&) = delete;
    SpeechModelPageProviders& operator=(const SpeechModelPageProviders&) = delete;

    static std::shared_ptr<const Catalogue> builtInCatalogue();

    // The expanded row, the verified look, the scroll target and the known configured providers.
    TranscriptionProviderPageFields& fields() { return fields_; }
    const TranscriptionProviderPageFields& fields() const { return fields_; }
    const std::shared_ptr<LocalModelMemoryWarningCoordinator>& memoryWarningCoordinator() const { return coordinator_; }
    const TranscriptionProviderProcedure& procedure() const { return procedure_; }
    SonatraSettingsModelProtocol& model() const { return model_; }
    const std::shared_ptr<SonatraSettingsContainerState>& state() const { return state_; }
    const std::shared_ptr<const Catalogue>& catalogue() const { return catalogue_; }

    std::optional<keelbase::LocalTranscriptionModelState> localModelState(const Descriptor& provider) const;
    bool isProviderReady(const std::string& providerID) const;
    int verifiedCloudCount() const;

protected:
    // A local model's status line: the page's own, else the model's last error; none while it
    // downloads or unpacks, and none for a cloud provider.
    std::optional<std::string> localModelStatusMessage(const Descriptor& provider) const;
    // The credential editor of a cloud provider, wired to the provider routines.
    ConfigurationContentSpec configurationContent(const Descriptor& provider, bool suppressInlineStatusMessage) const;

    SonatraSettingsModelProtocol& model_;
    std::shared_ptr<SonatraSettingsContainerState> state_;
    std::shared_ptr<const Catalogue> catalogue_;
    TranscriptionProviderPageFields fields_;
    std::shared_ptr<LocalModelMemoryWarningCoordinator> coordinator_;
    TranscriptionProviderProcedure procedure_;
};

}  // namespace sonatrasettings
