#pragma once

// The rows of the transcription provider catalogue, looked up by id.
#include <keelbase/settings/SonatraDefaults.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace catalog_test {

inline const std::vector<keelbase::TranscriptionProviderDescriptor>& rows() {
    return keelbase::SonatraDefaults::transcriptionProviders();
}

// Throws for an id the catalogue does not hold, so the test that asked fails.
inline const keelbase::TranscriptionProviderDescriptor& row(const std::string& id) {
    auto found = std::find_if(rows().begin(), rows().end(), [&](const auto& r) { return r.id == id; });
    if (found == rows().end()) throw std::runtime_error("no row " + id);
    return *found;
}

}  // namespace catalog_test
