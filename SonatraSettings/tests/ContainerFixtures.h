/*
 * Builds bare catalogue rows for tests, one cloud kind and one local kind, where the id doubles as
 * the name and the other row fields keep their defaults.
 */
#pragma once

#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>

#include <string>
#include <vector>

namespace sonatrasettings::testing {

// A catalogue row of a cloud speech provider with the given credential field ids.
inline keelbase::TranscriptionProviderDescriptor cloudRow(const std::string& id, const std::vector<std::string>& fieldIDs = {}) {
    keelbase::CloudTranscriptionProviderDescriptor cloud;
    // With {"app"} the provider gets the single field {"app", "app", "", true}; an empty list
    // leaves credentialFields empty.
    for (const auto& field : fieldIDs) cloud.credentialFields.push_back({field, field, "", true});
    keelbase::TranscriptionProviderDescriptor row;
    row.id = id;
    row.name = id;
    row.backend = keelbase::TranscriptionProviderBackend::cloud(cloud);
    return row;
}

// The row's id and the id of the model inside it are set apart, so a test can tell the two from
// each other.
inline keelbase::TranscriptionProviderDescriptor localRow(const std::string& id, const std::string& modelID) {
    keelbase::LocalTranscriptionModelDescriptor local;
    local.id = modelID;
    keelbase::TranscriptionProviderDescriptor row;
    row.id = id;
    row.name = id;
    row.backend = keelbase::TranscriptionProviderBackend::local(local);
    return row;
}

}  // namespace sonatrasettings::testing
