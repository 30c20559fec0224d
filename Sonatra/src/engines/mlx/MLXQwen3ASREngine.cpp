#include <sonatra/engines/mlx/MLXQwen3ASREngine.h>

#include <sonatra/engines/mlx/MLXEngineSupport.h>
#include <sonatra/engines/mlx/QwenNativeRealtimeTranscriptionSession.h>

namespace sonatra {

MLXQwen3ASREngine::MLXQwen3ASREngine(std::string modelID, std::shared_ptr<MLXSpeechPackage::Qwen3ASRModel> model)
    : modelID_(std::move(modelID)), modelBox_(std::make_shared<Qwen3ASRModelBox>(Qwen3ASRModelBox{std::move(model)})) {}

QCoro::Task<TranscriptionResult> MLXQwen3ASREngine::transcribe(LocalTranscriptionRequest request, base::CancellationToken) {
    auto input = MLXEngineSupport::prepareMLXTranscriptionInput(request, keelbase::LocalTranscriptionEngineType::qwen3ASR);
    const auto& configuration = input.configuration;
    auto events = modelBox_->model->generateStream(input.audioArray, {
                                                                          .maxTokens = configuration.maxTokens,
                                                                          .temperature = 0.0f,
                                                                          .context = configuration.recognitionContext.value_or(""),
                                                                          .language = configuration.language,
                                                                          .chunkDuration = configuration.chunkDuration,
                                                                          .minChunkDuration = configuration.minChunkDuration,
                                                                          .factor = 1.0f,
                                                                          .count = 32,
                                                                      });
    auto draining = MLXEngineSupport::collectStreamOutput(std::move(events), configuration.language);
    auto output = co_await std::move(draining);
    co_return MLXEngineSupport::makeMLXTranscriptionResult(request, output, "MLX Qwen3 ASR");
}

QCoro::Task<void> MLXQwen3ASREngine::unload(base::CancellationToken) { co_return; }

QCoro::Task<std::shared_ptr<RealtimeTranscriptionSession>> MLXQwen3ASREngine::startRealtimeSession(LocalTranscriptionRequest request,
                                                                                                   base::CancellationToken) {
    auto session = std::make_shared<QwenNativeRealtimeTranscriptionSession>(modelBox_, shared_from_this(), std::move(request));
    session->start();
    co_return session;
}

}  // namespace sonatra
