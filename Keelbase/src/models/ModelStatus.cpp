/*
 * Maps each model download source to a fixed, unlocalized display name and to its origin, taken
 * from the shared address constants. A new source needs a case in both switches, because a value
 * without one yields an empty string.
 */
#include <keelbase/models/ModelDownloadSource.h>

#include "catalogue/CatalogAddresses.h"

namespace keelbase {

std::string displayName(ModelDownloadSource source) {
    switch (source) {
    case ModelDownloadSource::huggingFace: return "Hugging Face";
    case ModelDownloadSource::huggingFaceMirror: return "Hugging Face (China Mirror)";
    case ModelDownloadSource::modelScope: return "ModelScope";
    }
    return {};
}

std::string baseURL(ModelDownloadSource source) {
    switch (source) {
    case ModelDownloadSource::huggingFace: return std::string(addresses::huggingFaceOrigin);
    case ModelDownloadSource::huggingFaceMirror: return std::string(addresses::huggingFaceMirrorOrigin);
    case ModelDownloadSource::modelScope: return std::string(addresses::modelScopeOrigin);
    }
    return {};
}

}  // namespace keelbase
