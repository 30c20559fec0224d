#include <sonatra/engines/mlx/MLXOneShotGenerationEngine.h>

#include <sonatra/engines/mlx/MLXEngineSupport.h>

#include "engines/packages/BackgroundPool.h"

namespace sonatra {

MLXOneShotGenerationEngine::MLXOneShotGenerationEngine(std::string modelID, std::shared_ptr<MLXSpeechPackage::GenerationModel> model,
                                                       keelbase::LocalTranscriptionEngineType engineType, std::string label)
    : modelID_(std::move(modelID)), model_(std::move(model)), engineType_(engineType), label_(std::move(label)) {}

QCoro::Task<TranscriptionResult> MLXOneShotGenerationEngine::transcribe(LocalTranscriptionRequest request, base::CancellationToken) {
    auto input = MLXEngineSupport::prepareMLXTranscriptionInput(request, engineType_);
    auto generating = onBackgroundPool([model = model_, audio = std::move(input.audioArray),
                                             parameters = MLXEngineSupport::standardGenerateParameters(input.configuration)] {
        return model->generate(audio, parameters);
    });
    auto output = co_await std::move(generating);
    co_return MLXEngineSupport::makeMLXTranscriptionResult(request, output, label_);
}

QCoro::Task<void> MLXOneShotGenerationEngine::unload(base::CancellationToken) { co_return; }

MLXCohereEngine::MLXCohereEngine(std::string modelID, std::shared_ptr<MLXSpeechPackage::GenerationModel> model)
    : MLXOneShotGenerationEngine(std::move(modelID), std::move(model), keelbase::LocalTranscriptionEngineType::cohere, "MLX Cohere") {}

MLXParakeetEngine::MLXParakeetEngine(std::string modelID, std::shared_ptr<MLXSpeechPackage::GenerationModel> model)
    : MLXOneShotGenerationEngine(std::move(modelID), std::move(model), keelbase::LocalTranscriptionEngineType::parakeet, "MLX Parakeet") {}

}  // namespace sonatra
