#pragma once

#include <sonatra/engines/LocalTranscriptionEngine.h>
#include <sonatra/engines/packages/CoreWhisperPackage.h>

#include <filesystem>
#include <memory>
#include <string>

namespace sonatra {

// A CoreML Whisper pipeline, loaded and prewarmed when the engine is made. A preview runs as a
// task of its own that holds the pipeline and ends with the transcription or when its consumer
// lets go.
class CoreWhisperTranscriptionEngine final : public StreamingPreviewLocalTranscriptionEngine {
public:
    // Throws the package's error when the pipeline cannot be made.
    static QCoro::Task<std::shared_ptr<CoreWhisperTranscriptionEngine>> make(std::string modelID, std::filesystem::path modelURL,
                                                                            std::shared_ptr<CoreWhisperPackage> package);

    std::string modelID() const override { return modelID_; }
    QCoro::Task<TranscriptionResult> transcribe(LocalTranscriptionRequest request, base::CancellationToken token = {}) override;
    QCoro::Task<platform::AsyncStream<std::string>> previewStream(LocalTranscriptionRequest request, base::CancellationToken token = {}) override;
    QCoro::Task<void> unload(base::CancellationToken token = {}) override;
    std::optional<std::uint64_t> memoryBytes() const override { return pipeline_->memoryBytes(); }

    // The package's settings for this request.
    CoreWhisperPackage::DecodingOptions decodingOptions(const LocalTranscriptionRequest& request) const;

    CoreWhisperTranscriptionEngine(std::string modelID, std::shared_ptr<CoreWhisperPackage> package,
                                   std::shared_ptr<CoreWhisperPackage::Pipeline> pipeline);

private:
    const std::string modelID_;
    const std::shared_ptr<CoreWhisperPackage> package_;
    const std::shared_ptr<CoreWhisperPackage::Pipeline> pipeline_;
};

}  // namespace sonatra
