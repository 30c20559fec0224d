#include <sonatra/engines/LocalTranscriptionEngineError.h>

#include <base/RawValues.h>

namespace sonatra {

LocalTranscriptionEngineError::LocalTranscriptionEngineError(Kind kind, const std::string& message)
    : base::Error("LocalTranscriptionEngineError", static_cast<int>(kind), message), kind_(kind) {}

LocalTranscriptionEngineError LocalTranscriptionEngineError::unknownModel(const std::string& modelID) {
    return {Kind::unknownModel, "Local model '" + modelID + "' is not supported in this version of the app."};
}

LocalTranscriptionEngineError LocalTranscriptionEngineError::modelNotInstalled(const std::string& modelID) {
    return {Kind::modelNotInstalled,
            "Local model '" + modelID + "' is not downloaded. Please open Settings -> Voice AI to download it."};
}

LocalTranscriptionEngineError LocalTranscriptionEngineError::unsupportedLanguage(const std::string& modelID,
                                                                                 const std::string& language) {
    return {Kind::unsupportedLanguage, "Language '" + language + "' is not supported by local model '" + modelID + "'."};
}

LocalTranscriptionEngineError LocalTranscriptionEngineError::unsupportedArtifact(const std::string& modelID,
                                                                                 keelbase::LocalTranscriptionArtifactFormat format) {
    if (format == keelbase::LocalTranscriptionArtifactFormat::unknown)
        return {Kind::unsupportedArtifact, unknownModel(modelID).message()};
    return {Kind::unsupportedArtifact,
            "Local model '" + modelID + "' uses unsupported artifact format '" + std::string(base::rawValue(format)) + "'."};
}

}  // namespace sonatra
