/*
 * Splits and searches a transcription catalogue with free functions that keep no state. A row
 * counts as local when its backend answers with a local model and as cloud otherwise. The lookups
 * return pointers into the catalogue passed in, null when no row fits, and the option and
 * credential questions read just the row they are given.
 */
#include <sonatrasettings/speechmodels/TranscriptionModelsCatalogue.h>

#include <base/Text.h>

#include <algorithm>
#include <array>

namespace sonatrasettings {

namespace TranscriptionModelsCatalogue {

namespace {

// Comparing with the flag lets one predicate serve both halves, so each row falls in exactly one;
// the results are copies in catalogue order.
Catalogue rowsWhere(const Catalogue& catalogue, bool local) {
    Catalogue rows;
    std::copy_if(catalogue.begin(), catalogue.end(), std::back_inserter(rows),
                 [local](const Descriptor& row) { return (row.backend.localModel() != nullptr) == local; });
    return rows;
}

bool hasOption(const Descriptor& provider, std::string_view id) {
    return std::any_of(provider.availableOptions.begin(), provider.availableOptions.end(), [id](const auto& option) { return option.id == id; });
}

}  // namespace

Catalogue localProviders(const Catalogue& catalogue) { return rowsWhere(catalogue, true); }
Catalogue cloudProviders(const Catalogue& catalogue) { return rowsWhere(catalogue, false); }

// The pointer is into the caller's catalogue and dies with it, so a temporary must not be passed.
const Descriptor* provider(const Catalogue& catalogue, const std::string& id) {
    const auto found = std::find_if(catalogue.begin(), catalogue.end(), [&](const Descriptor& row) { return row.id == id; });
    return found == catalogue.end() ? nullptr : &*found;
}

const Descriptor* localRow(const Catalogue& catalogue, const std::string& modelID) {
    const auto found = std::find_if(catalogue.begin(), catalogue.end(), [&](const Descriptor& row) {
        const auto* local = row.backend.localModel();
        return local && local->id == modelID;
    });
    return found == catalogue.end() ? nullptr : &*found;
}

bool isAppleSpeechProvider(const Descriptor& provider) {
    const auto* local = provider.backend.localModel();
    return local && local->engineType == keelbase::LocalTranscriptionEngineType::appleSpeech;
}

// A local row, or a cloud row with no credential fields, falls back to apiKeySuffix; otherwise the
// first field is the primary one.
std::string primaryCredentialSuffix(const Descriptor& provider) {
    const auto* cloud = provider.backend.cloudProvider();
    if (!cloud || cloud->credentialFields.empty()) return apiKeySuffix;
    return cloud->credentialFields.front().id;
}

bool providerSupportsSpeakerDiarization(const Descriptor& provider) {
    constexpr std::array<std::string_view, 3> ids = {"diarize", "enable_speaker_diarization", "speaker_labels"};
    return std::any_of(ids.begin(), ids.end(), [&](std::string_view id) { return hasOption(provider, id); });
}

bool providerSupportsTranslateToEnglish(const Descriptor& provider) {
    return provider.supportsTranslation || hasOption(provider, "translate_to_english");
}

// Stable, so options whose titles compare equal keep the order they came in.
void sortLanguageFilterOptions(std::vector<TranscriptionLanguageFilterOption>& options) {
    std::stable_sort(options.begin(), options.end(), [](const auto& a, const auto& b) {
        return base::localizedCaseInsensitiveCompare(a.title, b.title) < 0;
    });
}

}  // namespace TranscriptionModelsCatalogue

}  // namespace sonatrasettings
