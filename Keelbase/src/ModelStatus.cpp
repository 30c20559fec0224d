#include <keelbase/ModelDownloadSource.h>
#include <keelbase/VADModelStatus.h>
#include <keelbase/VoiceFocusModelStatus.h>

#include "CatalogAddresses.h"
#include <base/HashFeed.h>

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

namespace {

template <class Status>
std::size_t hashStatus(const Status& status) {
    base::HashFeed feed;
    feed << status.value.index();
    if (auto* downloading = std::get_if<typename Status::Downloading>(&status.value)) feed << downloading->progress;
    return feed.value();
}

}  // namespace

}  // namespace keelbase

std::size_t std::hash<keelbase::VADModelStatus>::operator()(const keelbase::VADModelStatus& status) const noexcept {
    return keelbase::hashStatus(status);
}

std::size_t std::hash<keelbase::VoiceFocusModelStatus>::operator()(const keelbase::VoiceFocusModelStatus& status) const noexcept {
    return keelbase::hashStatus(status);
}
