#pragma once

#include <sonatra/engines/LocalTranscriptionEngine.h>
#include <sonatra/engines/packages/MLXSpeechPackage.h>

#include <keelbase/models/LocalTranscriptionEngineType.h>

#include <memory>
#include <string>

namespace sonatra {

// A model seen only through the package's generic generation interface (Voxtral realtime,
// GLM-ASR, FireRed), drained from its streaming generation.
class MLXGenericSTTEngine : public StreamingPreviewLocalTranscriptionEngine {
public:
    MLXGenericSTTEngine(std::string modelID, std::shared_ptr<MLXSpeechPackage::GenerationModel> model, std::string label,
                        keelbase::LocalTranscriptionEngineType engineType);

    std::string modelID() const override { return modelID_; }
    QCoro::Task<TranscriptionResult> transcribe(LocalTranscriptionRequest request, base::CancellationToken token = {}) override;
    // The model stays until the engine is dropped.
    QCoro::Task<void> unload(base::CancellationToken token = {}) override;
    QCoro::Task<platform::AsyncStream<std::string>> previewStream(LocalTranscriptionRequest request, base::CancellationToken token = {}) override;

    const std::string& label() const { return label_; }
    keelbase::LocalTranscriptionEngineType engineType() const { return engineType_; }

private:
    const std::string modelID_;
    const std::shared_ptr<MLXSpeechPackage::GenerationModel> model_;
    const std::string label_;
    const keelbase::LocalTranscriptionEngineType engineType_;
};

}  // namespace sonatra
