#pragma once

#include <keelbase/models/LocalTranscriptionArtifactFormat.h>
#include <keelbase/models/LocalTranscriptionEngineType.h>

#include <base/Fields.h>
#include <base/Json.h>
#include <base/URL.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace keelbase {

// One speech model that runs on this machine: where its files come from and lie, how large it
// is, which engine runs it and what it recognises.
struct LocalTranscriptionModelDescriptor {
    std::string id;
    std::string name;
    std::string description;
    std::string filename;
    std::optional<base::URL> downloadURL;
    std::int64_t sizeMB = 0;  // megabytes of 1,000,000 bytes
    std::optional<std::int64_t> downloadSizeBytes;
    bool isDirectory = false;
    LocalTranscriptionEngineType engineType = LocalTranscriptionEngineType::coreWhisper;
    double accuracyScore = 0;
    double speedScore = 0;
    bool supportsTranslation = false;
    std::vector<std::string> supportedLanguages;
    bool isCustom = false;
    std::optional<std::string> coreWhisperModelVariant;
    LocalTranscriptionArtifactFormat artifactFormat = LocalTranscriptionArtifactFormat::unknown;
    std::optional<std::string> mlxRepositoryID;
    std::optional<base::URL> referenceURL;

    // The exact download size when known, else sizeMB in decimal megabytes (saturating).
    std::int64_t estimatedDownloadBytes() const;
    bool isSupportedInCurrentBuild() const;
    // The localized explanation for a model this build cannot run; none for every other model.
    std::optional<std::string> unsupportedInCurrentBuildMessage() const;
    bool supportsManagedDownload() const;
    bool isAvailableToDownloadInCurrentBuild() const;

    friend bool operator==(const LocalTranscriptionModelDescriptor&, const LocalTranscriptionModelDescriptor&) = default;
};

}  // namespace keelbase

template <>
struct base::Fields<keelbase::LocalTranscriptionModelDescriptor> {
    using R = keelbase::LocalTranscriptionModelDescriptor;
    static constexpr std::tuple list{
        Field{"id", &R::id},
        Field{"name", &R::name},
        Field{"description", &R::description},
        Field{"filename", &R::filename},
        Field{"downloadURL", &R::downloadURL},
        Field{"sizeMB", &R::sizeMB},
        Field{"downloadSizeBytes", &R::downloadSizeBytes},
        Field{"isDirectory", &R::isDirectory},
        Field{"engineType", &R::engineType},
        Field{"accuracyScore", &R::accuracyScore},
        Field{"speedScore", &R::speedScore},
        Field{"supportsTranslation", &R::supportsTranslation},
        Field{"supportedLanguages", &R::supportedLanguages},
        Field{"isCustom", &R::isCustom},
        Field{"coreWhisperModelVariant", &R::coreWhisperModelVariant},
        Field{"artifactFormat", &R::artifactFormat},
        Field{"mlxRepositoryID", &R::mlxRepositoryID},
        Field{"referenceURL", &R::referenceURL},
    };
};
