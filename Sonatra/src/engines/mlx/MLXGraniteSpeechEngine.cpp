#include <sonatra/engines/mlx/MLXGraniteSpeechEngine.h>

#include <sonatra/engines/mlx/MLXEngineSupport.h>

namespace sonatra {

namespace {

MLXSpeechPackage::GenerationStream startGeneration(MLXSpeechPackage::GraniteSpeechModel& model, PreparedMLXTranscriptionInput input) {
    return model.generateStream(input.audioArray, {
                                                      .maxTokens = input.configuration.maxTokens,
                                                      .temperature = 0.0f,
                                                      .prompt = input.configuration.recognitionPrompt,
                                                      .secondText = std::nullopt,
                                                  });
}

}  // namespace

MLXGraniteSpeechEngine::MLXGraniteSpeechEngine(std::string modelID, std::shared_ptr<MLXSpeechPackage::GraniteSpeechModel> model)
    : modelID_(std::move(modelID)), model_(std::move(model)) {}

QCoro::Task<TranscriptionResult> MLXGraniteSpeechEngine::transcribe(LocalTranscriptionRequest request, base::CancellationToken) {
    auto input = MLXEngineSupport::prepareMLXTranscriptionInput(request, keelbase::LocalTranscriptionEngineType::granite);
    auto draining = MLXEngineSupport::collectStreamOutput(startGeneration(*model_, std::move(input)),
                                                                 request.languageRoute.providerLanguage);
    auto output = co_await std::move(draining);
    co_return MLXEngineSupport::makeMLXTranscriptionResult(request, output, "MLX Granite Speech");
}

QCoro::Task<void> MLXGraniteSpeechEngine::unload(base::CancellationToken) { co_return; }

QCoro::Task<platform::AsyncStream<std::string>> MLXGraniteSpeechEngine::previewStream(LocalTranscriptionRequest request, base::CancellationToken) {
    PreparedMLXTranscriptionInput input;
    try {
        input = MLXEngineSupport::prepareMLXTranscriptionInput(request, keelbase::LocalTranscriptionEngineType::granite);
    } catch (...) {
        co_return MLXEngineSupport::failedPreviewStream(std::current_exception());
    }
    co_return MLXEngineSupport::mlxPreviewStream(startGeneration(*model_, std::move(input)));
}

}  // namespace sonatra
