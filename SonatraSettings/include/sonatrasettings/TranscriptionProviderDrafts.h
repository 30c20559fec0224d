#pragma once

#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>
#include <keelbase/settings/SonatraDefaults.h>

#include <set>
#include <string>
#include <vector>

namespace sonatrasettings {

class SonatraSettingsContainerState;
class SonatraSettingsModelProtocol;

// Copies the stored credentials of every cloud speech provider of the catalogue into the
// state's drafts, replacing what was typed: the API key of a provider without credential
// fields, else its first field as the app id and its second as the access token (empty texts
// where nothing is stored; later fields have no draft). Local providers get nothing, and so do
// the providers left out of `only` when it is given. A provider whose stored credentials are not
// known yet (the keychain still reading, or unreadable) keeps its drafts; answers those, to be
// loaded once known.
std::set<std::string> loadStoredTranscriptionProviderDrafts(
    const SonatraSettingsModelProtocol& model, SonatraSettingsContainerState& state, const std::set<std::string>* only = nullptr,
    const std::vector<keelbase::TranscriptionProviderDescriptor>& catalogue = keelbase::SonatraDefaults::transcriptionProviders());

}  // namespace sonatrasettings
