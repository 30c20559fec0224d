#pragma once

#include <sonatra/engines/LocalTranscriptionEngine.h>
#include <sonatra/engines/packages/MLXSpeechPackage.h>

#include <keelbase/models/LocalTranscriptionEngineType.h>

#include <memory>
#include <string>

namespace sonatra {

// A model run by one-shot generation with the standard parameters (Cohere, Parakeet); the
// generation runs on the shared background pool.
class MLXOneShotGenerationEngine : public LocalTranscriptionEngine {
public:
    std::string modelID() const override { return modelID_; }
    QCoro::Task<TranscriptionResult> transcribe(LocalTranscriptionRequest request, base::CancellationToken token = {}) override;
    // The model stays until the engine is dropped.
    QCoro::Task<void> unload(base::CancellationToken token = {}) override;

protected:
    MLXOneShotGenerationEngine(std::string modelID, std::shared_ptr<MLXSpeechPackage::GenerationModel> model,
                               keelbase::LocalTranscriptionEngineType engineType, std::string label);

private:
    const std::string modelID_;
    const std::shared_ptr<MLXSpeechPackage::GenerationModel> model_;
    const keelbase::LocalTranscriptionEngineType engineType_;
    const std::string label_;
};

class MLXCohereEngine : public MLXOneShotGenerationEngine {
public:
    MLXCohereEngine(std::string modelID, std::shared_ptr<MLXSpeechPackage::GenerationModel> model);
};

class MLXParakeetEngine : public MLXOneShotGenerationEngine {
public:
    MLXParakeetEngine(std::string modelID, std::shared_ptr<MLXSpeechPackage::GenerationModel> model);
};

}  // namespace sonatra
