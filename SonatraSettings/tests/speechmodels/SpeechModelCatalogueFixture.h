#pragma once

#include <keelbase/catalogue/TranscriptionProviderDescriptor.h>

#include <memory>
#include <string>
#include <vector>

namespace sonatrasettings::testing {

// The six-row catalogue the speech model pages are tested over, in this order: a ggml model
// with a download URL, a managed MLX model, a model of unknown format, the system
// recogniser, an API-key cloud service and a cloud service with the fields "app-key" and
// "access-token". The cloud rows keep ids of the built-in catalogue, whose credential rules the
// fake model applies.
namespace SpeechModelCatalogueFixture {

using Catalogue = std::vector<keelbase::TranscriptionProviderDescriptor>;

enum Row { whisperCpp, mlx, unknownFormat, systemRecognizer, apiKeyCloud, twoFieldCloud };

Catalogue rows();
std::shared_ptr<const Catalogue> shared();
const keelbase::TranscriptionProviderDescriptor& row(Row row);
// The local model id of a local row.
std::string modelID(Row row);

}  // namespace SpeechModelCatalogueFixture

}  // namespace sonatrasettings::testing
