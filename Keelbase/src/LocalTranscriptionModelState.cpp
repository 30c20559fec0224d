#include <keelbase/LocalTranscriptionModelState.h>

#include <base/HashFeed.h>

#include <base/JsonCoding.h>

namespace keelbase {

LocalTranscriptionModelState LocalTranscriptionModelState::missing(std::string modelID, std::optional<std::string> downloadPath) {
    LocalTranscriptionModelState state;
    state.modelID = std::move(modelID);
    state.downloadPath = std::move(downloadPath);
    return state;
}

void to_json(base::Json& json, const LocalTranscriptionModelState& s) {
    json = base::Json::object();
    base::encodeKey(json, "modelID", s.modelID);
    base::encodeKey(json, "isDownloaded", s.isDownloaded);
    base::encodeKey(json, "isDownloading", s.isDownloading);
    base::encodeKey(json, "isExtracting", s.isExtracting);
    base::encodeKey(json, "partialSize", s.partialSize);
    base::encodeKey(json, "downloadProgress", s.downloadProgress);
    base::encodeKey(json, "lastError", s.lastError);
    base::encodeKey(json, "downloadSpeed", s.downloadSpeed);
    base::encodeKey(json, "downloadPath", s.downloadPath);
}

void from_json(const base::Json& json, LocalTranscriptionModelState& s) {
    s.modelID = base::decodeKey<std::string>(json, "modelID");
    s.isDownloaded = base::decodeKey<bool>(json, "isDownloaded");
    s.isDownloading = base::decodeKey<bool>(json, "isDownloading");
    s.isExtracting = base::decodeKey<bool>(json, "isExtracting");
    s.partialSize = base::decodeKey<std::int64_t>(json, "partialSize");
    s.downloadProgress = base::decodeOptionalKey<double>(json, "downloadProgress");
    s.lastError = base::decodeOptionalKey<std::string>(json, "lastError");
    s.downloadSpeed = base::decodeOptionalKey<double>(json, "downloadSpeed");
    s.downloadPath = base::decodeOptionalKey<std::string>(json, "downloadPath");
}

}  // namespace keelbase

std::size_t std::hash<keelbase::LocalTranscriptionModelState>::operator()(const keelbase::LocalTranscriptionModelState& s) const noexcept {
    base::HashFeed feed;
    feed << s.modelID << s.isDownloaded << s.isDownloading << s.isExtracting << s.partialSize << s.downloadProgress << s.lastError
         << s.downloadSpeed << s.downloadPath;
    return feed.value();
}
