#pragma once

#include <sonatra/engines/LocalTranscriptionEngine.h>
#include <sonatra/engines/packages/MLXSpeechPackage.h>

#include <memory>
#include <string>

namespace sonatra {

// A SenseVoice model; its one-shot generation runs on the shared background pool.
class MLXSenseVoiceEngine : public LocalTranscriptionEngine {
public:
    MLXSenseVoiceEngine(std::string modelID, std::shared_ptr<MLXSpeechPackage::SenseVoiceModel> model);

    std::string modelID() const override { return modelID_; }
    QCoro::Task<TranscriptionResult> transcribe(LocalTranscriptionRequest request, base::CancellationToken token = {}) override;
    // The model stays until the engine is dropped.
    QCoro::Task<void> unload(base::CancellationToken token = {}) override;

private:
    const std::string modelID_;
    const std::shared_ptr<MLXSpeechPackage::SenseVoiceModel> model_;
};

}  // namespace sonatra
