#pragma once

#include <keelbase/models/LocalTranscriptionArtifactFormat.h>

#include <base/Error.h>

#include <string>

namespace sonatra {

// The failures of the on-device path; the message is the text shown to the user.
class LocalTranscriptionEngineError : public base::Error {
public:
    enum class Kind { unknownModel, modelNotInstalled, unsupportedLanguage, unsupportedArtifact };

    static LocalTranscriptionEngineError unknownModel(const std::string& modelID);
    static LocalTranscriptionEngineError modelNotInstalled(const std::string& modelID);
    static LocalTranscriptionEngineError unsupportedLanguage(const std::string& modelID, const std::string& language);
    // For the format `unknown` the text is that of unknownModel.
    static LocalTranscriptionEngineError unsupportedArtifact(const std::string& modelID, keelbase::LocalTranscriptionArtifactFormat format);

    Kind kind() const noexcept { return kind_; }

    // Same case, same payloads; the text is made of the payloads.
    friend bool operator==(const LocalTranscriptionEngineError& a, const LocalTranscriptionEngineError& b) {
        return a.kind_ == b.kind_ && a.message() == b.message();
    }

private:
    LocalTranscriptionEngineError(Kind kind, const std::string& message);
    Kind kind_;
};

}  // namespace sonatra
