#pragma once

#include <sonatra/engines/LocalTranscriptionEngine.h>

#include <QObject>

#include <filesystem>
#include <memory>
#include <string>

namespace sonatra {

// The system's speech recogniser as a local model: the recording is written as a WAV file to
// the user's private temporary folder, recognised for the route's locale (the user's own for
// automatic) and removed again. Lives on the main thread, where the recogniser answers. The
// recogniser keeps its model loaded between transcriptions; unloading the engine frees it.
class AppleSpeechTranscriptionEngine final : public QObject, public LocalTranscriptionEngine {
public:
    explicit AppleSpeechTranscriptionEngine(std::string modelID) : modelID_(std::move(modelID)) {}
    // An engine whose recogniser has loaded its model, on a worker thread; the recogniser's error
    // when it cannot.
    static QCoro::Task<std::shared_ptr<LocalTranscriptionEngine>> load(std::string modelID);

    std::string modelID() const override { return modelID_; }
    QCoro::Task<TranscriptionResult> transcribe(LocalTranscriptionRequest request, base::CancellationToken token = {}) override;
    QCoro::Task<void> unload(base::CancellationToken token = {}) override;
    // What the recogniser holds loaded, for this engine's transcriptions and any other's.
    std::optional<std::uint64_t> memoryBytes() const override;

private:
    static std::string normalizedAppleSpeechLocale(const std::optional<std::string>& language);
    static QCoro::Task<std::string> transcribeWithSFSpeech(std::filesystem::path audioFile, std::string locale);

    std::string modelID_;
};

}  // namespace sonatra
