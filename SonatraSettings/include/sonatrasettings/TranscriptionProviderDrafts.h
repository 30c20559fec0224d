#pragma once

#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>
#include <keelbase/settings/SonatraDefaults.h>

#include <vector>

namespace sonatrasettings {

class SonatraSettingsContainerState;
class SonatraSettingsModelProtocol;

// Copies the stored credentials of every cloud speech provider of the catalogue into the
// state's drafts, replacing what was typed: the API key of a provider without credential
// fields, else its first field as the app id and its second as the access token (empty texts
// where nothing is stored; later fields have no draft). Local providers get nothing.
void loadStoredTranscriptionProviderDrafts(
    const SonatraSettingsModelProtocol& model, SonatraSettingsContainerState& state,
    const std::vector<keelbase::TranscriptionProviderDescriptor>& catalogue = keelbase::SonatraDefaults::transcriptionProviders());

}  // namespace sonatrasettings
