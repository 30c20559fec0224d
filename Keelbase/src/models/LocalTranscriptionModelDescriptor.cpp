/*
 * Answers what a model's download would cost and whether this build can run or fetch it. Support
 * depends on the artifact format alone, while a managed download may also need a repository ID or
 * a URL. The combined check requires both answers to be yes.
 */
#include <keelbase/models/LocalTranscriptionModelDescriptor.h>

#include <base/JsonCoding.h>
#include <base/Localizer.h>

#include <limits>

namespace keelbase {

// An exact size wins whenever it is present, even if it is zero. Otherwise megabytes are scaled by
// a million and saturate at the signed limits: 9,223,372,036,854 MB still fits, and one more
// returns the largest value.
std::int64_t LocalTranscriptionModelDescriptor::estimatedDownloadBytes() const {
    if (downloadSizeBytes) return *downloadSizeBytes;
    constexpr std::int64_t bytesPerMegabyte = 1'000'000;
    constexpr auto largest = std::numeric_limits<std::int64_t>::max();
    constexpr auto smallest = std::numeric_limits<std::int64_t>::min();
    if (sizeMB > largest / bytesPerMegabyte) return largest;
    if (sizeMB < smallest / bytesPerMegabyte) return smallest;
    return sizeMB * bytesPerMegabyte;
}

// This build runs Whisper models (over whisper.cpp, the managed ones too) and the system
// recogniser; the other formats need engines that exist only on other platforms.
bool LocalTranscriptionModelDescriptor::isSupportedInCurrentBuild() const {
    switch (artifactFormat) {
    case LocalTranscriptionArtifactFormat::whisperCppModel:
    case LocalTranscriptionArtifactFormat::coreWhisperManaged:
    case LocalTranscriptionArtifactFormat::systemSpeech: return true;
    case LocalTranscriptionArtifactFormat::mlxCheckpointDirectory:
    case LocalTranscriptionArtifactFormat::cantorelModule:
    case LocalTranscriptionArtifactFormat::unknown: return false;
    }
    return false;
}

// Empty exactly when the format is supported, so callers can use the result as the test itself.
// The text is looked up for the first unsupported model and then reused.
std::optional<std::string> LocalTranscriptionModelDescriptor::unsupportedInCurrentBuildMessage() const {
    if (isSupportedInCurrentBuild()) return std::nullopt;
    static const std::string message =
        base::formatLocalized(base::Localizer::string("Keelbase", "TranscriptionModel.UnsupportedInCurrentBuildMessage"), {});
    return message;
}

bool LocalTranscriptionModelDescriptor::supportsManagedDownload() const {
    switch (artifactFormat) {
    case LocalTranscriptionArtifactFormat::coreWhisperManaged: return true;
    // A checkpoint directory is fetched by repository, so a download URL alone does not make it
    // downloadable.
    case LocalTranscriptionArtifactFormat::mlxCheckpointDirectory: return mlxRepositoryID.has_value();
    case LocalTranscriptionArtifactFormat::systemSpeech:
    case LocalTranscriptionArtifactFormat::cantorelModule: return false;
    case LocalTranscriptionArtifactFormat::whisperCppModel:
    case LocalTranscriptionArtifactFormat::unknown: return downloadURL.has_value();
    }
    return false;
}

// Neither test implies the other: system speech is supported but has nothing to download, while an
// unknown format with a URL can be downloaded but not run.
bool LocalTranscriptionModelDescriptor::isAvailableToDownloadInCurrentBuild() const {
    return isSupportedInCurrentBuild() && supportsManagedDownload();
}

}  // namespace keelbase
