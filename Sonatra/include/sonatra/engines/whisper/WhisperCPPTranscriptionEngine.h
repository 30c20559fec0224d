#pragma once

#include <sonatra/engines/LocalTranscriptionEngine.h>
#include <sonatra/engines/whisper/SonatraProcessRunning.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace sonatra {

// Runs the whisper.cpp tool once per transcription over the recording written as a WAV file
// into a fresh working folder, which is removed however the call ends. Holds nothing shared:
// transcriptions may run side by side, and cancelling one does not stop its tool.
class WhisperCPPTranscriptionEngine final : public LocalTranscriptionEngine {
public:
    WhisperCPPTranscriptionEngine(std::string modelID, std::filesystem::path modelURL, std::filesystem::path executableURL,
                                  std::shared_ptr<SonatraProcessRunning> processRunner, std::filesystem::path temporaryDirectory);

    std::string modelID() const override { return modelID_; }
    QCoro::Task<TranscriptionResult> transcribe(LocalTranscriptionRequest request, base::CancellationToken token = {}) override;
    QCoro::Task<void> unload(base::CancellationToken token = {}) override;

    // The tool's text without time brackets, its log lines and line breaks.
    static std::string cleanedTranscript(std::string_view text);
    // The tool's language code: none for automatic, "zh" for either Chinese script.
    static std::optional<std::string> whisperLanguage(const std::optional<std::string>& language);

private:
    std::string modelID_;
    std::filesystem::path modelURL_;
    std::filesystem::path executableURL_;
    std::shared_ptr<SonatraProcessRunning> processRunner_;
    std::filesystem::path temporaryDirectory_;
};

}  // namespace sonatra
