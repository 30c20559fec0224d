#include <keelbase/LocalTranscriptionModelDescriptor.h>

#include <base/HashFeed.h>

#include <base/JsonCoding.h>
#include <base/Localizer.h>

#include <limits>

namespace keelbase {

std::int64_t LocalTranscriptionModelDescriptor::estimatedDownloadBytes() const {
    if (downloadSizeBytes) return *downloadSizeBytes;
    constexpr std::int64_t bytesPerMegabyte = 1'000'000;
    constexpr auto largest = std::numeric_limits<std::int64_t>::max();
    constexpr auto smallest = std::numeric_limits<std::int64_t>::min();
    if (sizeMB > largest / bytesPerMegabyte) return largest;
    if (sizeMB < smallest / bytesPerMegabyte) return smallest;
    return sizeMB * bytesPerMegabyte;
}

bool LocalTranscriptionModelDescriptor::isSupportedInCurrentBuild() const {
    return artifactFormat != LocalTranscriptionArtifactFormat::unknown;
}

std::optional<std::string> LocalTranscriptionModelDescriptor::unsupportedInCurrentBuildMessage() const {
    if (isSupportedInCurrentBuild()) return std::nullopt;
    static const std::string message =
        base::formatLocalized(base::Localizer::string("Keelbase", "TranscriptionModel.UnsupportedInCurrentBuildMessage"), {});
    return message;
}

bool LocalTranscriptionModelDescriptor::supportsManagedDownload() const {
    switch (artifactFormat) {
    case LocalTranscriptionArtifactFormat::coreWhisperManaged: return true;
    case LocalTranscriptionArtifactFormat::mlxCheckpointDirectory: return mlxRepositoryID.has_value();
    case LocalTranscriptionArtifactFormat::systemSpeech:
    case LocalTranscriptionArtifactFormat::cantorelModule: return false;
    case LocalTranscriptionArtifactFormat::whisperCppModel:
    case LocalTranscriptionArtifactFormat::unknown: return downloadURL.has_value();
    }
    return false;
}

bool LocalTranscriptionModelDescriptor::isAvailableToDownloadInCurrentBuild() const {
    return isSupportedInCurrentBuild() && supportsManagedDownload();
}

void to_json(base::Json& json, const LocalTranscriptionModelDescriptor& m) {
    json = base::Json::object();
    base::encodeKey(json, "id", m.id);
    base::encodeKey(json, "name", m.name);
    base::encodeKey(json, "description", m.description);
    base::encodeKey(json, "filename", m.filename);
    base::encodeKey(json, "downloadURL", m.downloadURL);
    base::encodeKey(json, "sizeMB", m.sizeMB);
    base::encodeKey(json, "downloadSizeBytes", m.downloadSizeBytes);
    base::encodeKey(json, "isDirectory", m.isDirectory);
    base::encodeKey(json, "engineType", m.engineType);
    base::encodeKey(json, "accuracyScore", m.accuracyScore);
    base::encodeKey(json, "speedScore", m.speedScore);
    base::encodeKey(json, "supportsTranslation", m.supportsTranslation);
    base::encodeKey(json, "supportedLanguages", m.supportedLanguages);
    base::encodeKey(json, "isCustom", m.isCustom);
    base::encodeKey(json, "coreWhisperModelVariant", m.coreWhisperModelVariant);
    base::encodeKey(json, "artifactFormat", m.artifactFormat);
    base::encodeKey(json, "mlxRepositoryID", m.mlxRepositoryID);
    base::encodeKey(json, "referenceURL", m.referenceURL);
}

void from_json(const base::Json& json, LocalTranscriptionModelDescriptor& m) {
    m.id = base::decodeKey<std::string>(json, "id");
    m.name = base::decodeKey<std::string>(json, "name");
    m.description = base::decodeKey<std::string>(json, "description");
    m.filename = base::decodeKey<std::string>(json, "filename");
    m.downloadURL = base::decodeOptionalKey<base::URL>(json, "downloadURL");
    m.sizeMB = base::decodeKey<std::int64_t>(json, "sizeMB");
    m.downloadSizeBytes = base::decodeOptionalKey<std::int64_t>(json, "downloadSizeBytes");
    m.isDirectory = base::decodeKey<bool>(json, "isDirectory");
    m.engineType = base::decodeKey<LocalTranscriptionEngineType>(json, "engineType");
    m.accuracyScore = base::decodeKey<double>(json, "accuracyScore");
    m.speedScore = base::decodeKey<double>(json, "speedScore");
    m.supportsTranslation = base::decodeKey<bool>(json, "supportsTranslation");
    m.supportedLanguages = base::decodeKey<std::vector<std::string>>(json, "supportedLanguages");
    m.isCustom = base::decodeKey<bool>(json, "isCustom");
    m.coreWhisperModelVariant = base::decodeOptionalKey<std::string>(json, "coreWhisperModelVariant");
    m.artifactFormat = base::decodeKey<LocalTranscriptionArtifactFormat>(json, "artifactFormat");
    m.mlxRepositoryID = base::decodeOptionalKey<std::string>(json, "mlxRepositoryID");
    m.referenceURL = base::decodeOptionalKey<base::URL>(json, "referenceURL");
}

}  // namespace keelbase

std::size_t std::hash<keelbase::LocalTranscriptionModelDescriptor>::operator()(
    const keelbase::LocalTranscriptionModelDescriptor& m) const noexcept {
    base::HashFeed feed;
    feed << m.id << m.name << m.description << m.filename << m.downloadURL << m.sizeMB << m.downloadSizeBytes << m.isDirectory
         << m.engineType << m.accuracyScore << m.speedScore << m.supportsTranslation << m.supportedLanguages << m.isCustom
         << m.coreWhisperModelVariant << m.artifactFormat << m.mlxRepositoryID << m.referenceURL;
    return feed.value();
}
