#pragma once

#include <sonatra/engines/LocalTranscriptionEngine.h>
#include <sonatra/engines/mlx/Qwen3ASRModelBox.h>

#include <memory>
#include <string>

namespace sonatra {

// A Qwen3-ASR model, drained from its streaming generation, with a live session of its own that
// falls back to this engine.
class MLXQwen3ASREngine : public NativeRealtimeLocalTranscriptionEngine, public std::enable_shared_from_this<MLXQwen3ASREngine> {
public:
    MLXQwen3ASREngine(std::string modelID, std::shared_ptr<MLXSpeechPackage::Qwen3ASRModel> model);

    std::string modelID() const override { return modelID_; }
    QCoro::Task<TranscriptionResult> transcribe(LocalTranscriptionRequest request, base::CancellationToken token = {}) override;
    // The model stays until the engine and its sessions are dropped.
    QCoro::Task<void> unload(base::CancellationToken token = {}) override;
    QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> startRealtimeSession(LocalTranscriptionRequest request,
                                                                                    base::CancellationToken token = {}) override;

    const std::shared_ptr<Qwen3ASRModelBox>& modelBox() const { return modelBox_; }

private:
    const std::string modelID_;
    const std::shared_ptr<Qwen3ASRModelBox> modelBox_;
};

}  // namespace sonatra
