#pragma once

#include <sonatra/engines/LocalTranscriptionEngine.h>
#include <sonatra/engines/whisper/SonatraProcessRunning.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonatra {

// Runs the whisper.cpp tool once per transcription over the recording written as a WAV file
// into a fresh working folder, which is removed however the call ends. Holds nothing shared:
// transcriptions may run side by side. A cancel of the call ends its tool, and so does the
// time limit that the audio's length sets (on the shared scheduler).
class WhisperCPPTranscriptionEngine final : public LocalTranscriptionEngine {
public:
    static constexpr std::string_view workingFolderPrefix = "Mirelune-Whisper-";
    WhisperCPPTranscriptionEngine(std::string modelID, std::filesystem::path modelURL, std::filesystem::path executableURL,
                                  std::shared_ptr<SonatraProcessRunning> processRunner, std::filesystem::path temporaryDirectory);

    std::string modelID() const override { return modelID_; }
    QCoro::Task<TranscriptionResult> transcribe(LocalTranscriptionRequest request, base::CancellationToken token = {}) override;
    QCoro::Task<void> unload(base::CancellationToken token = {}) override;
    // The tool holds the model, in a process of its own and only while it runs.
    std::optional<std::uint64_t> memoryBytes() const override { return 0; }

    // The tool's text without time brackets, its log lines and line breaks.
    static std::string cleanedTranscript(std::string_view text);
    // How long the tool may take over `frames`: a minute to start, and ten times the audio.
    static std::chrono::seconds timeLimit(const std::vector<PCMFrame>& frames);
    // Removes the working folders under `temporaryDirectory` that a program ended during a
    // transcription left behind; for the program's start, while no transcription runs.
    static void removeAbandonedWorkingFolders(const std::filesystem::path& temporaryDirectory);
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
