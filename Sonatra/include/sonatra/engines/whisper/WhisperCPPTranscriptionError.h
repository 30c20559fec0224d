#pragma once

#include <keelbase/models/LocalTranscriptionEngineType.h>

#include <base/Error.h>

#include <cstdint>
#include <string>

namespace sonatra {

// The failures of the whisper.cpp tool; the message is the text shown to the user.
class WhisperCPPTranscriptionError : public base::Error {
public:
    enum class Kind { unsupportedEngine, processFailed, executableNotFound, missingTranscript, timedOut, diskFull };

    static WhisperCPPTranscriptionError unsupportedEngine(keelbase::LocalTranscriptionEngineType type);
    // `message` is already redacted.
    static WhisperCPPTranscriptionError processFailed(std::int32_t status, const std::string& message);
    static WhisperCPPTranscriptionError executableNotFound();
    static WhisperCPPTranscriptionError missingTranscript();
    // The tool ran past the time its audio allows and was stopped.
    static WhisperCPPTranscriptionError timedOut(std::int64_t seconds);
    // The disk filled while the tool worked, so its transcript could not be written.
    static WhisperCPPTranscriptionError diskFull();

    Kind kind() const noexcept { return kind_; }

    friend bool operator==(const WhisperCPPTranscriptionError& a, const WhisperCPPTranscriptionError& b) {
        return a.kind_ == b.kind_ && a.message() == b.message();
    }

private:
    WhisperCPPTranscriptionError(Kind kind, const std::string& message)
        : base::Error("WhisperCPPTranscriptionError", static_cast<int>(kind), message), kind_(kind) {}
    Kind kind_;
};

}  // namespace sonatra
