#include <sonatra/engines/whisper/WhisperCPPTranscriptionError.h>

#include <base/RawValues.h>
#include <base/Text.h>

namespace sonatra {

WhisperCPPTranscriptionError WhisperCPPTranscriptionError::unsupportedEngine(keelbase::LocalTranscriptionEngineType type) {
    return {Kind::unsupportedEngine,
            "Local ASR engine `" + std::string(base::rawValue(type)) + "` is not supported by the whisper.cpp adapter."};
}

WhisperCPPTranscriptionError WhisperCPPTranscriptionError::processFailed(std::int32_t status, const std::string& message) {
    const std::string prefix = "whisper.cpp transcription failed with exit status " + std::to_string(status);
    const std::string shown = base::trimmed(message);
    return {Kind::processFailed, shown.empty() ? prefix + "." : prefix + ": " + shown};
}

WhisperCPPTranscriptionError WhisperCPPTranscriptionError::executableNotFound() {
    return {Kind::executableNotFound,
            "whisper.cpp executable not found. Install whisper.cpp so `whisper-cli` is on PATH, or bundle a compatible executable with "
            "Mirelune."};
}

WhisperCPPTranscriptionError WhisperCPPTranscriptionError::missingTranscript() {
    return {Kind::missingTranscript, "whisper.cpp completed but did not produce transcript text."};
}

WhisperCPPTranscriptionError WhisperCPPTranscriptionError::timedOut(std::int64_t seconds) {
    return {Kind::timedOut, "whisper.cpp did not finish within " + std::to_string(seconds) + " seconds and was stopped."};
}

WhisperCPPTranscriptionError WhisperCPPTranscriptionError::diskFull() {
    return {Kind::diskFull, "whisper.cpp could not write its transcript: the disk is full. Free some space and try again."};
}

}  // namespace sonatra
