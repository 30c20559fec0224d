#pragma once

#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>
#include <keelbase/languages/ASRLanguageInputCapability.h>
#include <keelbase/languages/ASRLanguageSelection.h>
#include <keelbase/settings/SonatraSettings.h>

#include <platform/ui/Binding.h>

#include <functional>

namespace sonatrasettings {

class SonatraSettingsModelProtocol;

// The language input a provider accepts for the transport and model in effect: the realtime
// model while live streaming is on, the batch model otherwise, a local row's own model.
keelbase::ASRLanguageInputCapability languageCapability(const keelbase::TranscriptionProviderDescriptor& provider,
                                                        const keelbase::SonatraSettings& settings);

// The recognition-language block of a provider's configuration: hidden when the provider takes
// no language, else a title over the language control bound to the stored selection.
class TranscriptionProviderLanguagePickerModel {
public:
    TranscriptionProviderLanguagePickerModel(keelbase::TranscriptionProviderDescriptor provider, SonatraSettingsModelProtocol& model,
                                             std::function<void()> onConfigurationChanged);

    const keelbase::TranscriptionProviderDescriptor& provider() const { return provider_; }
    keelbase::ASRLanguageInputCapability languageCapability() const;
    bool isShown() const;
    platform::ui::Binding<keelbase::ASRLanguageSelection> languageSelectionBinding() const;

private:
    keelbase::TranscriptionProviderDescriptor provider_;
    SonatraSettingsModelProtocol& model_;
    std::function<void()> onConfigurationChanged_;
};

}  // namespace sonatrasettings
