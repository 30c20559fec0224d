/*
 * Builds the six test providers from a shared provider fixture, changing two of them on the way.
 * The order of the list in rows() must match the Row enum, because row() uses the enum value as an
 * index.
 */
#include "SpeechModelCatalogueFixture.h"

#include "../ProviderCatalogueFixture.h"

namespace sonatrasettings::testing {

namespace SpeechModelCatalogueFixture {

Catalogue rows() {
    auto system = ProviderCatalogueFixture::systemRecognizer();
    // A copy is changed and wrapped in a new backend, so the provider carries the changed engine
    // type.
    auto local = *system.backend.localModel();
    local.engineType = keelbase::LocalTranscriptionEngineType::appleSpeech;
    system.backend = keelbase::TranscriptionProviderBackend::local(local);
    auto paired = ProviderCatalogueFixture::twoFieldCloudProvider();
    auto cloud = *paired.backend.cloudProvider();
    cloud.credentialFields = {{"app-key", "App key", "Your app key", false}, {"access-token", "Access token", "Your token", true}};
    paired.backend = keelbase::TranscriptionProviderBackend::cloud(cloud);
    return {ProviderCatalogueFixture::whisperCppModel(), ProviderCatalogueFixture::mlxModel(), ProviderCatalogueFixture::unknownFormatModel(),
            system, ProviderCatalogueFixture::apiKeyCloudProvider(), paired};
}

std::shared_ptr<const Catalogue> shared() { return std::make_shared<const Catalogue>(rows()); }

// The static catalogue lives until the program ends, so the returned reference stays valid.
const keelbase::TranscriptionProviderDescriptor& row(Row which) {
    static const Catalogue catalogue = rows();
    return catalogue[std::size_t(which)];
}

// For local rows only, since a cloud backend has no local model to read.
std::string modelID(Row which) { return row(which).backend.localModel()->id; }

}  // namespace SpeechModelCatalogueFixture

}  // namespace sonatrasettings::testing
