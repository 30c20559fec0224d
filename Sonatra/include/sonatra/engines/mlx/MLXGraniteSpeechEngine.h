#pragma once

#include <sonatra/engines/LocalTranscriptionEngine.h>
#include <sonatra/engines/packages/MLXSpeechPackage.h>

#include <memory>
#include <string>

namespace sonatra {

// A Granite Speech model; it is never told a language.
class MLXGraniteSpeechEngine : public StreamingPreviewLocalTranscriptionEngine {
public:
    MLXGraniteSpeechEngine(std::string modelID, std::shared_ptr<MLXSpeechPackage::GraniteSpeechModel> model);

    std::string modelID() const override { return modelID_; }
    QCoro::Task<TranscriptionResult> transcribe(LocalTranscriptionRequest request, base::CancellationToken token = {}) override;
    // The model stays until the engine is dropped.
    QCoro::Task<void> unload(base::CancellationToken token = {}) override;
    QCoro::Task<platform::AsyncStream<std::string>> previewStream(LocalTranscriptionRequest request, base::CancellationToken token = {}) override;

private:
    const std::string modelID_;
    const std::shared_ptr<MLXSpeechPackage::GraniteSpeechModel> model_;
};

}  // namespace sonatra
