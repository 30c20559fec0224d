#pragma once

#include <keelbase/models/LocalTranscriptionEngineType.h>

#include <base/Error.h>

#include <string>

namespace sonatra {

// The failures of the CoreWhisper engine itself; the package's own errors pass through unchanged.
class CoreWhisperTranscriptionError : public base::Error {
public:
    enum class Kind { unsupportedEngine, modelNotInstalled, emptyTranscript, damagedModel };

    static CoreWhisperTranscriptionError unsupportedEngine(keelbase::LocalTranscriptionEngineType engineType);
    static CoreWhisperTranscriptionError modelNotInstalled();
    static CoreWhisperTranscriptionError emptyTranscript();
    // The model file is not one the engine can load; it needs a new download.
    static CoreWhisperTranscriptionError damagedModel();

    Kind kind() const noexcept { return kind_; }
    friend bool operator==(const CoreWhisperTranscriptionError& a, const CoreWhisperTranscriptionError& b) {
        return a.kind_ == b.kind_ && a.message() == b.message();
    }

private:
    CoreWhisperTranscriptionError(Kind kind, const std::string& message);
    Kind kind_;
};

}  // namespace sonatra
