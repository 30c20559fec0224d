#include <sonatra/engines/mlx/VoxtralTranscriptionEngine.h>

#include <sonatra/engines/LocalTranscriptionEngineError.h>
#include <sonatra/runtime/SonatraError.h>
#include <sonatra/engines/mlx/MLXTranscriptionError.h>
#include <sonatra/models/CoreWhisperModelSupport.h>

#include <base/Text.h>

#include "engines/packages/BackgroundPool.h"

namespace sonatra {

VoxtralTranscriptionEngine::VoxtralTranscriptionEngine(std::string modelID, std::shared_ptr<VoxtralPackage::Transcriber> transcriber,
                                                       std::shared_ptr<MLXSpeechPackage> runtime)
    : modelID_(std::move(modelID)), transcriber_(std::move(transcriber)), runtime_(std::move(runtime)) {}

QCoro::Task<TranscriptionResult> VoxtralTranscriptionEngine::transcribe(LocalTranscriptionRequest request, base::CancellationToken) {
    if (request.audioFrames.empty()) throw SonatraError::emptyAudio();
    if (!transcriber_) throw LocalTranscriptionEngineError::modelNotInstalled(modelID_);
    auto samples = CoreWhisperModelSupport::pcmFramesToFloatArray(request.audioFrames);
    if (samples.empty()) throw SonatraError::emptyAudio();
    auto transcribing = onBackgroundPool(
        [transcriber = transcriber_, samples = std::move(samples)] { return transcriber->transcribe(samples, 0.0f); });
    auto text = co_await std::move(transcribing);
    text = base::trimmed(text);
    if (text.empty()) throw MLXTranscriptionError::emptyTranscript();
    co_return TranscriptionResult{
        .text = std::move(text),
        .confidence = std::nullopt,
        .language = request.languageRoute.providerLanguage,
        .effectiveLanguage = std::nullopt,
        .providerDiagnostics = "Voxtral",
    };
}

QCoro::Task<void> VoxtralTranscriptionEngine::unload(base::CancellationToken) {
    transcriber_.reset();
    if (!runtime_) co_return;
    auto clearing = onBackgroundPool([runtime = runtime_] { runtime->clearMemoryCache(); });
    co_await std::move(clearing);
}

}  // namespace sonatra
