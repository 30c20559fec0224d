#include <sonatra/engines/mlx/MLXGenericSTTEngine.h>

#include <sonatra/engines/mlx/MLXEngineSupport.h>

namespace sonatra {

MLXGenericSTTEngine::MLXGenericSTTEngine(std::string modelID, std::shared_ptr<MLXSpeechPackage::GenerationModel> model, std::string label,
                                         keelbase::LocalTranscriptionEngineType engineType)
    : modelID_(std::move(modelID)), model_(std::move(model)), label_(std::move(label)), engineType_(engineType) {}

QCoro::Task<TranscriptionResult> MLXGenericSTTEngine::transcribe(LocalTranscriptionRequest request, base::CancellationToken) {
    auto input = MLXEngineSupport::prepareMLXTranscriptionInput(request, engineType_);
    auto events = model_->generateStream(input.audioArray, MLXEngineSupport::standardGenerateParameters(input.configuration));
    auto draining = MLXEngineSupport::collectStreamOutput(std::move(events), input.configuration.language);
    auto output = co_await std::move(draining);
    co_return MLXEngineSupport::makeMLXTranscriptionResult(request, output, label_);
}

QCoro::Task<void> MLXGenericSTTEngine::unload(base::CancellationToken) { co_return; }

QCoro::Task<platform::AsyncStream<std::string>> MLXGenericSTTEngine::previewStream(LocalTranscriptionRequest request, base::CancellationToken) {
    PreparedMLXTranscriptionInput input;
    try {
        input = MLXEngineSupport::prepareMLXTranscriptionInput(request, engineType_);
    } catch (...) {
        co_return MLXEngineSupport::failedPreviewStream(std::current_exception());
    }
    auto events = model_->generateStream(input.audioArray, MLXEngineSupport::standardGenerateParameters(input.configuration));
    co_return MLXEngineSupport::mlxPreviewStream(std::move(events));
}

}  // namespace sonatra
