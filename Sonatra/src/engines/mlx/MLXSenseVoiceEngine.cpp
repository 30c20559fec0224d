#include <sonatra/engines/mlx/MLXSenseVoiceEngine.h>

#include <sonatra/engines/mlx/MLXEngineSupport.h>

#include "engines/packages/BackgroundPool.h"

namespace sonatra {

MLXSenseVoiceEngine::MLXSenseVoiceEngine(std::string modelID, std::shared_ptr<MLXSpeechPackage::SenseVoiceModel> model)
    : modelID_(std::move(modelID)), model_(std::move(model)) {}

QCoro::Task<TranscriptionResult> MLXSenseVoiceEngine::transcribe(LocalTranscriptionRequest request, base::CancellationToken) {
    auto input = MLXEngineSupport::prepareMLXTranscriptionInput(request, keelbase::LocalTranscriptionEngineType::senseVoice);
    auto generating = onBackgroundPool([model = model_, audio = std::move(input.audioArray),
                                             language = input.configuration.language.value_or("auto"),
                                             useITN = input.configuration.useITN] { return model->generate(audio, language, useITN, false); });
    auto output = co_await std::move(generating);
    co_return MLXEngineSupport::makeMLXTranscriptionResult(request, output, "MLX SenseVoice");
}

QCoro::Task<void> MLXSenseVoiceEngine::unload(base::CancellationToken) { co_return; }

}  // namespace sonatra
