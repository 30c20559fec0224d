/*
 * Looks up provider descriptors in the tables that SonatraDefaults supplies, for transcription and
 * for AI providers. Both lookups by ID go through the same firstWithID helper, so the two
 * registries keep no table of their own here.
 */
#include <sonatra/runtime/AIProviderRegistry.h>
#include <sonatra/runtime/TranscriptionProviderRegistry.h>

#include "FirstWithID.h"

#include <keelbase/settings/SonatraDefaults.h>

namespace sonatra {

const std::vector<keelbase::TranscriptionProviderDescriptor>& TranscriptionProviderRegistry::descriptors() {
    return keelbase::SonatraDefaults::transcriptionProviders();
}

std::optional<keelbase::TranscriptionProviderDescriptor> TranscriptionProviderRegistry::descriptor(std::string_view id) {
    return detail::firstWithID(descriptors(), id);
}

// Collects the local models in table order. localModel() gives a null pointer for a backend that
// has none, and such a row is skipped, so the result can be shorter than the table or empty.
std::vector<keelbase::LocalTranscriptionModelDescriptor> TranscriptionProviderRegistry::localModelDescriptors() {
    std::vector<keelbase::LocalTranscriptionModelDescriptor> models;
    for (const auto& row : descriptors())
        if (const auto* model = row.backend.localModel()) models.push_back(*model);
    return models;
}

std::vector<keelbase::AIProviderDescriptor> AIProviderRegistry::descriptors() { return keelbase::SonatraDefaults::aiProviderDescriptors(); }

std::optional<keelbase::AIProviderDescriptor> AIProviderRegistry::descriptor(std::string_view id) {
    return detail::firstWithID(keelbase::SonatraDefaults::aiProviderDescriptors(), id);
}

}  // namespace sonatra
