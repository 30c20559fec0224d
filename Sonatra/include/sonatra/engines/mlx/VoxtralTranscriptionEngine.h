#pragma once

#include <sonatra/engines/LocalTranscriptionEngine.h>
#include <sonatra/engines/packages/MLXSpeechPackage.h>
#include <sonatra/engines/packages/VoxtralPackage.h>

#include <memory>
#include <string>

namespace sonatra {

// One Voxtral realtime checkpoint run by the Voxtral package. Unloaded for good: the store
// loads a new engine when the model is needed again.
class VoxtralTranscriptionEngine : public LocalTranscriptionEngine {
public:
    // `runtime` is the MLX runtime whose memory cache is cleared on unload (none when absent).
    VoxtralTranscriptionEngine(std::string modelID, std::shared_ptr<VoxtralPackage::Transcriber> transcriber,
                               std::shared_ptr<MLXSpeechPackage> runtime);

    std::string modelID() const override { return modelID_; }
    QCoro::Task<TranscriptionResult> transcribe(LocalTranscriptionRequest request, base::CancellationToken token = {}) override;
    QCoro::Task<void> unload(base::CancellationToken token = {}) override;

private:
    const std::string modelID_;
    std::shared_ptr<VoxtralPackage::Transcriber> transcriber_;
    const std::shared_ptr<MLXSpeechPackage> runtime_;
};

}  // namespace sonatra
