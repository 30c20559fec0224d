#include <sonatra/engines/corewhisper/CoreWhisperTranscriptionError.h>

#include <base/RawValues.h>

namespace sonatra {

CoreWhisperTranscriptionError::CoreWhisperTranscriptionError(Kind kind, const std::string& message)
    : base::Error("CoreWhisperTranscriptionError", static_cast<int>(kind), message), kind_(kind) {}

CoreWhisperTranscriptionError CoreWhisperTranscriptionError::unsupportedEngine(keelbase::LocalTranscriptionEngineType engineType) {
    return {Kind::unsupportedEngine, "CoreWhisper does not support local engine `" + std::string(base::rawValue(engineType)) + "`."};
}

CoreWhisperTranscriptionError CoreWhisperTranscriptionError::modelNotInstalled() {
    return {Kind::modelNotInstalled, "CoreWhisper model is not installed. Download it from Transcription settings."};
}

CoreWhisperTranscriptionError CoreWhisperTranscriptionError::emptyTranscript() {
    return {Kind::emptyTranscript, "CoreWhisper completed without transcript text."};
}

CoreWhisperTranscriptionError CoreWhisperTranscriptionError::damagedModel() {
    return {Kind::damagedModel, "The model file is damaged. Download it again from Transcription settings."};
}

}  // namespace sonatra
