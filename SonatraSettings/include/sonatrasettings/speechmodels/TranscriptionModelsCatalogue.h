#pragma once

#include <sonatrasettings/speechmodels/TranscriptionLanguageFilterOption.h>

#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>

#include <string>
#include <vector>

namespace sonatrasettings {

// How the speech model pages pick and test rows of the speech provider catalogue. Every list
// keeps catalogue order and is worked out again on each call.
namespace TranscriptionModelsCatalogue {

using Descriptor = keelbase::TranscriptionProviderDescriptor;
using Catalogue = std::vector<Descriptor>;

// The suffix of the one API key of a provider without credential fields.
inline constexpr const char* apiKeySuffix = "api-key";
inline constexpr const char* configuredSectionTitleKey = "ModelDownloader.ConfiguredSectionTitle";
inline constexpr const char* availableSectionTitleKey = "ModelDownloader.AvailableSectionTitle";
inline constexpr const char* unreadableSectionTitleKey = "ModelDownloader.UnreadableSectionTitle";

// The rows whose backend is local (the system recogniser's included), and the cloud rows.
Catalogue localProviders(const Catalogue& catalogue);
Catalogue cloudProviders(const Catalogue& catalogue);

// The first row with that id; the first local row whose model has that id. Null when none.
const Descriptor* provider(const Catalogue& catalogue, const std::string& id);
const Descriptor* localRow(const Catalogue& catalogue, const std::string& modelID);

bool isAppleSpeechProvider(const Descriptor& provider);
// The first credential field's id of a cloud provider that has fields, else "api-key".
std::string primaryCredentialSuffix(const Descriptor& provider);
// Option ids compare exactly: "Diarize" is not "diarize".
bool providerSupportsSpeakerDiarization(const Descriptor& provider);
bool providerSupportsTranslateToEnglish(const Descriptor& provider);

// By title, ignoring letter case under the user's locale; equal titles keep their order.
void sortLanguageFilterOptions(std::vector<TranscriptionLanguageFilterOption>& options);

}  // namespace TranscriptionModelsCatalogue

}  // namespace sonatrasettings
